#pragma once
// The built program as a child process for end-to-end tests: in driver mode JSON commands in,
// one reply line out; and a temporary data folder.

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace flowtest {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "pd_e2e_XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// podium-dash as a child process with its standard input and output on pipes; with
// `stderrToo` its standard error goes into the same pipe as its output.
class Program {
 public:
  explicit Program(std::vector<std::string> args, bool stderrToo = false) {
    args.insert(args.begin(), PD_BINARY);
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    if (stderrToo) posix_spawn_file_actions_adddup2(&fa, out[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&fa, fd);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, PD_BINARY, &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);
    toChild_ = fdopen(in[1], "w");
    fromChild_ = fdopen(out[0], "r");
  }
  ~Program() {
    if (toChild_) fclose(toChild_);
    if (fromChild_) fclose(fromChild_);
    if (pid_ > 0 && !waited_) Wait();
  }
  bool started() const { return pid_ > 0; }

  /// Sends one command and reads its reply line.
  nlohmann::json Send(const std::string& line) {
    fputs((line + "\n").c_str(), toChild_);
    fflush(toChild_);
    return nlohmann::json::parse(ReadLine(), nullptr, false);
  }
  /// Sends a command without waiting for its reply.
  void Post(const std::string& line) {
    fputs((line + "\n").c_str(), toChild_);
    fflush(toChild_);
  }
  void Signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
  }
  std::string ReadAll() {
    std::string all, line;
    while (!(line = ReadLine()).empty()) all += line;
    return all;
  }
  void CloseInput() {
    fclose(toChild_);
    toChild_ = nullptr;
  }
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::string ReadLine() {
    std::string line;
    for (int c; (c = fgetc(fromChild_)) != EOF;) {
      line.push_back(static_cast<char>(c));
      if (c == '\n') break;
    }
    return line;
  }
  pid_t pid_ = -1;
  bool waited_ = false;
  FILE* toChild_ = nullptr;
  FILE* fromChild_ = nullptr;
};

}  // namespace flowtest
