// The live class over HTTP (cpp-httplib): the pupils' pages and the teacher's report,
// nothing else. No file or folder is served; every request is bounded in size and time,
// and requests run on a pool of threads, so that a slow client holds only its own.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "live/live_class.h"

namespace drill {

struct ClassServerOptions {
  std::string host = "0.0.0.0";  // every IPv4 address of the machine
  int firstPort = 8080;
  int portsTried = 11;  // firstPort and the next ten
  size_t threads = 48;
};

// The status line both windows and the command line show: "课堂练习:已交N人/进入M人".
Text classStatusText(ClassCounts counts);

class ClassServer {
 public:
  explicit ClassServer(LiveClass& live);
  ~ClassServer();  // stops
  ClassServer(const ClassServer&) = delete;
  ClassServer& operator=(const ClassServer&) = delete;

  // Listens on the first free port of options.firstPort .. + portsTried - 1 and serves
  // on threads of its own. The port, or 0 when none could be had (or no key could be
  // made from the system's random source).
  int start(const ClassServerOptions& options);
  // Stops taking requests and waits for those being answered. Safe to call twice.
  void stop();

  // The teacher's report's path, "/teacher/" and a key of 128 random bits; only its
  // holder sees the report. Empty before start.
  const std::string& teacherPath() const { return teacherPath_; }
  // The addresses pupils type, loopback last, once started.
  const std::vector<std::string>& addresses() const { return addresses_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  LiveClass& live_;
  std::thread thread_;
  std::string teacherPath_;
  std::vector<std::string> addresses_;
};

}  // namespace drill
