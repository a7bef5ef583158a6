// Running another program from a test: no shell, the arguments as they are, standard
// output (and, when asked, standard error) captured in files.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "support/temp_files.h"

extern char** environ;

namespace drill::testing {

struct ProgramRun {
  int status = -1;  // the exit status; -1 when it could not be started or was killed
  std::string out, err;
};

// Runs `args` (args[0] found on PATH) with the test's environment and waits for it.
// Example: runProgram({"unzip", "-p", "a.xlsx", "xl/workbook.xml"}).out.
inline ProgramRun runProgram(std::vector<std::string> args) {
  TempFolder capture;
  const std::string outPath = capture.file("out"), errPath = capture.file("err");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  ProgramRun run;
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = readBytes(outPath);
  run.err = readBytes(errPath);
  return run;
}

}  // namespace drill::testing
