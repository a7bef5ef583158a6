// drillsheets-cli serve: a live class from the command line, ended with Ctrl-C or a
// termination signal.
#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/pupil_file_name.h"
#include "core/settings.h"

namespace drill {

struct ServeOptions {
  std::string bankPath;
  std::string questions;  // 取题数; the window's default when not given
  std::string port = "8080";
  std::string listen = "0.0.0.0";  // every IPv4 address of the machine
  std::string outFolder = ".";
  std::optional<std::string> seed;
  std::optional<std::string> rosterPath;  // the class list whose names pupils pick from
};

// Adds the subcommand and its own options (the settings options are added by the caller).
CLI::App* addServeCommand(CLI::App& app, ServeOptions& options);

// Runs the class until a signal ends it, then writes the class summaries, the class
// report and the workbook into the folder; pupils pick their names from `roster` when
// it is not empty, and the per-pupil summary follows it. Exit status: 0 after a class, 1
// when the bank cannot be read, no port can be had or something could not be written, 2
// for a usage error (told on standard error).
int runServe(const ServeOptions& options, Settings settings, std::vector<Pupil> roster = {});

}  // namespace drill
