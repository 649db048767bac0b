#pragma once
// Runs one of the project's executables and collects its standard output,
// its standard error and its exit status. No shell is involved: arguments go
// over as they are.
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace marionette::testing {

struct ToolRun {
  std::string output;
  std::string errors;  // standard error
  int status = -1;     // exit status; -1 when the program did not exit by itself
};

namespace run_tool_detail {

// This process's environment without the variables named in `unset`.
inline std::vector<char*> EnvironmentWithout(const std::vector<std::string>& unset) {
  std::vector<char*> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    bool keep = true;
    for (const auto& name : unset) {
      if (std::strncmp(*entry, name.c_str(), name.size()) == 0 && (*entry)[name.size()] == '=') {
        keep = false;
      }
    }
    if (keep) environment.push_back(*entry);
  }
  environment.push_back(nullptr);
  return environment;
}

// Reads both pipes to their ends, whichever has data, so neither can fill up.
// With a time limit, the program is killed once it has run that long.
inline void ReadBoth(int output_pipe, int error_pipe, ToolRun& run, pid_t pid, int timeout_seconds) {
  pollfd ends[2] = {{output_pipe, POLLIN, 0}, {error_pipe, POLLIN, 0}};
  std::string* texts[2] = {&run.output, &run.errors};
  int open_ends = 2;
  char chunk[4096];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  bool killed = timeout_seconds <= 0;
  while (open_ends > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const int ready = poll(ends, 2, killed ? -1 : static_cast<int>(std::max<long>(left.count(), 0)));
    if (ready < 0) throw std::runtime_error("poll");
    if (ready == 0) {
      kill(pid, SIGKILL);
      killed = true;
      continue;
    }
    for (int i = 0; i < 2; ++i) {
      if (ends[i].fd < 0 || ends[i].revents == 0) continue;
      const ssize_t n = read(ends[i].fd, chunk, sizeof chunk);
      if (n > 0) {
        texts[i]->append(chunk, static_cast<std::size_t>(n));
      } else {
        close(ends[i].fd);
        ends[i].fd = -1;
        --open_ends;
      }
    }
  }
}

}  // namespace run_tool_detail

// Runs `program` with `args` in this process's environment, less the
// variables named in `unset`; killed after `timeout_seconds` when that is
// above 0 (its status is then -1).
inline ToolRun RunTool(const std::string& program, const std::vector<std::string>& args,
                       const std::vector<std::string>& unset = {}, int timeout_seconds = 0) {
  int output_pipe[2], error_pipe[2];
  if (pipe(output_pipe) != 0) throw std::runtime_error("pipe");
  if (pipe(error_pipe) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output_pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, error_pipe[1], STDERR_FILENO);
  for (int end : {output_pipe[0], output_pipe[1], error_pipe[0], error_pipe[1]}) {
    posix_spawn_file_actions_addclose(&actions, end);
  }
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> environment = run_tool_detail::EnvironmentWithout(unset);
  pid_t pid;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  close(output_pipe[1]);
  close(error_pipe[1]);
  if (spawned != 0) {
    close(output_pipe[0]);
    close(error_pipe[0]);
    throw std::runtime_error("cannot start " + program);
  }
  ToolRun run;
  run_tool_detail::ReadBoth(output_pipe[0], error_pipe[0], run, pid, timeout_seconds);
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  return run;
}

}  // namespace marionette::testing
