// The built program end to end: driver mode over pipes, a headless run with a state file, and
// the command line's exits.

#include <gtest/gtest.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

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

// podium-dash as a child process with its standard input and output on pipes.
class Program {
 public:
  explicit Program(std::vector<std::string> args) {
    args.insert(args.begin(), PD_BINARY);
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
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

}  // namespace

TEST(DriverRoundTrip, CommandsAndRepliesOverPipes) {
  TempDir dir;
  {
    Program game({"--drive", "--data-dir", dir.path.string()});
    ASSERT_TRUE(game.started());
    auto state = game.Send(R"({"cmd":"state"})");
    EXPECT_EQ(state["scene"], nlohmann::json({{"name", "Start"}, {"index", 0}}));
    EXPECT_EQ(state["frame"], 0);
    EXPECT_TRUE(state["prefs"].empty());
    EXPECT_EQ(game.Send(R"({"cmd":"setpref","key":"challangesDone","type":"int","value":3})")["ok"],
              true);
    EXPECT_EQ(game.Send("{bad json")["ok"], false);
    EXPECT_EQ(game.Send(R"({"cmd":"load","scene":"Game"})")["scene"]["name"], "Game");
    EXPECT_EQ(game.Send(R"({"cmd":"step","seconds":1})")["frame"], 61);
    EXPECT_EQ(game.Send(R"({"cmd":"tap","x":0.5,"y":0.5})")["ok"], true);
    state = game.Send(R"({"cmd":"state"})");
    EXPECT_EQ(state["scene"]["index"], 4);
    EXPECT_EQ(state["prefs"]["challangesDone"]["value"], 3);
    EXPECT_EQ(game.Send(R"({"cmd":"quit"})")["ok"], true);
    EXPECT_EQ(game.Wait(), 0);
  }
  // The preference written through the driver is in the data folder for the next run.
  Program again({"--drive", "--data-dir", dir.path.string()});
  EXPECT_EQ(again.Send(R"({"cmd":"state"})")["prefs"]["challangesDone"]["value"], 3);
  again.CloseInput();  // end of input ends driver mode
  EXPECT_EQ(again.Wait(), 0);
}

TEST(DriverRoundTrip, HeadlessRunWritesTheState) {
  TempDir dir;
  const fs::path state = dir.path / "s.json";
  Program game({"--headless", "--seconds", "2", "--state-out", state.string(), "--data-dir",
                (dir.path / "data").string()});
  game.CloseInput();
  ASSERT_EQ(game.Wait(), 0);
  std::ifstream in(state);
  const auto j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["scene"]["name"], "Start");
  EXPECT_EQ(j["frame"], 120);
  EXPECT_NEAR(j["time"].get<double>(), 2.0, 1e-3);
  EXPECT_TRUE(fs::exists(dir.path / "data" / "prefs.db"));
}

TEST(DriverRoundTrip, CommandLineExits) {
  TempDir dir;
  {
    Program version({"--version"});
    EXPECT_NE(version.ReadAll().find("Podium Dash 0."), std::string::npos);
    EXPECT_EQ(version.Wait(), 0);
  }
  {
    Program bad({"--no-such-option"});
    EXPECT_NE(bad.Wait(), 0);
  }
  const fs::path script = dir.path / "input.jsonl";
  std::ofstream(script) << "{\"t\":0,\"tap\":[1,2]}\n{\"t\":\"soon\",\"key\":\"Space\"}\n";
  Program badScript({"--headless", "--seconds", "1", "--input", script.string(), "--data-dir",
                     dir.path.string()});
  EXPECT_EQ(badScript.Wait(), 2);
}
