// What a test of a click with real files works with: the scripted platform, code-page-936
// texts, temporary folders and whole-file reads and writes, and the answers and reasons
// such a test scripts and expects.
//
// The names are brought into namespace drill, where the tests live, so that each test
// file does not repeat the same list of using-declarations.
#pragma once

#include <string>
#include <system_error>
#include <utility>

#include "core/file.h"
#include "support/fake_platform.h"
#include "support/temp_files.h"

namespace drill {
namespace testing {

// A dialog answer that confirms one file.
inline FakePlatform::DialogAnswer confirmed(std::string path) {
  return {true, std::move(path), {}};
}

// The system's reason for an errno value, as a failure message ends with it.
inline Text reasonOf(int errorCode) {
  return errorText(std::error_code(errorCode, std::generic_category()));
}

}  // namespace testing

using testing::confirmed;
using testing::FakePlatform;
using testing::gbk;
using testing::readBytes;
using testing::reasonOf;
using testing::TempFolder;
using testing::writeBytes;

}  // namespace drill
