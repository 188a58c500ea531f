// The seeded random player: drives podium-dash --drive with bursts of taps, keys, clicks on the
// listed buttons, focus and pause changes, steps and scene loads, and checks after each burst
// that the game is alive and sound. Usage:
//   monkey --binary build/release/podium-dash --events 100000 [--seed 1] [--data-dir DIR]
//          [--trace FILE]   (every command sent, "# start" at each program start)
// Exit status 0 when no check failed, 1 otherwise (each fault is printed with its burst).

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The program in driver mode on pipes; one reply line per command.
class Game {
 public:
  Game(const std::string& binary, const std::string& dataDir) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&fa, fd);
    std::vector<std::string> args = {binary, "--drive", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, binary.c_str(), &fa, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&fa);
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~Game() { Stop(); }
  /// Every command sent is also written here (to replay a fault by hand).
  void TraceTo(FILE* trace) { trace_ = trace; }
  bool Started() const { return pid_ > 0; }

  /// The reply, or a discarded value when the program gave none (it died).
  json Send(const json& cmd) {
    const std::string line = cmd.dump() + "\n";
    if (trace_) fputs(line.c_str(), trace_);
    if (fputs(line.c_str(), to_) < 0 || fflush(to_) != 0) return json::value_t::discarded;
    std::string reply;
    for (int c; (c = fgetc(from_)) != EOF && c != '\n';) reply.push_back(static_cast<char>(c));
    if (reply.empty()) return json::value_t::discarded;
    return json::parse(reply, nullptr, false);
  }
  /// Ends the program; its exit status (-1 when it died of a signal).
  int Stop() {
    if (pid_ <= 0) return -1;
    if (to_) fclose(to_);
    if (from_) fclose(from_);
    to_ = nullptr;
    from_ = nullptr;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  FILE* trace_ = nullptr;
};

struct Options {
  std::string binary;
  std::string dataDir;
  std::string trace;
  long events = 1000;
  std::uint64_t seed = 1;
  int burst = 25;
  int restartEvery = 40;  // bursts between restarts that compare the saves
};

class Monkey {
 public:
  explicit Monkey(const Options& o) : o_(o), rng_(o.seed) {
    if (!o.trace.empty()) trace_ = fopen(o.trace.c_str(), "w");
  }
  ~Monkey() {
    if (trace_) fclose(trace_);
  }

  std::unique_ptr<Game> Launch() {
    auto game = std::make_unique<Game>(o_.binary, o_.dataDir);
    game->TraceTo(trace_);
    if (trace_) fputs("# start\n", trace_);
    return game;
  }

  int Run() {
    auto game = Launch();
    if (!game->Started()) return Report("cannot start " + o_.binary);
    json state = game->Send({{"cmd", "state"}});
    long bursts = 0;
    while (events_ < o_.events && faults_ < 10) {
      for (int i = 0; i < o_.burst && events_ < o_.events; ++i, ++events_) {
        const json cmd = NextEvent(state);
        const json reply = game->Send(cmd);
        if (!WellFormed(reply)) {
          Report("no well-formed reply to " + cmd.dump());
          game = Restart(std::move(game), nullptr);
          break;
        }
        if (reply.value("appQuit", false)) {
          // The player quit through the game's own prompt: it must end cleanly; play on anew.
          ++quits_;
          game = Restart(std::move(game), nullptr, true);
          break;
        }
      }
      state = game->Send({{"cmd", "state"}});
      CheckState(state);
      state = CheckWayOut(*game, state);
      if (++bursts % o_.restartEvery == 0) game = Restart(std::move(game), &state);
    }
    if (game->Send({{"cmd", "quit"}}).is_discarded()) Report("no reply to quit");
    if (const int status = game->Stop(); status != 0)
      Report("exit status " + std::to_string(status));
    std::printf(
        "monkey: seed %llu, %ld events, %ld bursts, %d restarts (%d quits by the game), "
        "%d faults\n",
        static_cast<unsigned long long>(o_.seed), events_, bursts, restarts_, quits_, faults_);
    return faults_ == 0 ? 0 : 1;
  }

 private:
  int Report(const std::string& what) {
    ++faults_;
    std::printf("monkey fault at event %ld (seed %llu): %s\n", events_,
                static_cast<unsigned long long>(o_.seed), what.c_str());
    return 1;
  }

  static bool WellFormed(const json& reply) {
    return reply.is_object() && reply.contains("ok") && reply["ok"].is_boolean() &&
           (reply["ok"] == true || reply["error"].is_string());
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  double Unit() { return std::uniform_real_distribution<double>(0, 1)(rng_); }

  json NextEvent(const json& state) {
    static const char* kKeys[] = {"Space", "Escape", "Back", "Return", "P"};
    static const char* kScenes[] = {"Start", "Menu", "SetLevel", "Game", "LoadingScene"};
    const int roll = Pick(100);
    if (roll < 40) {
      // Buttons are what a player aims at; the rest of the screen gets careless taps.
      const json& buttons = state.contains("buttons") ? state["buttons"] : json::array();
      if (roll < 25 && buttons.is_array() && !buttons.empty()) {
        const json& b = buttons[static_cast<std::size_t>(Pick(static_cast<int>(buttons.size())))];
        if (b.contains("name") && b["name"].is_string())
          return {{"cmd", "click"}, {"name", b["name"]}};
      }
      return {{"cmd", "tap"}, {"x", Unit()}, {"y", Unit()}, {"units", "frac"}};
    }
    if (roll < 52) return {{"cmd", "key"}, {"name", kKeys[Pick(5)]}};
    if (roll < 56) return {{"cmd", "focus"}, {"value", Pick(2) == 0}};
    if (roll < 60) return {{"cmd", "pause"}, {"value", Pick(2) == 0}};
    if (roll < 62) return {{"cmd", "load"}, {"scene", kScenes[Pick(5)]}};
    if (roll < 63) return {{"cmd", "step"}, {"seconds", 1 + Pick(8)}};
    return {{"cmd", "step"}, {"frames", 1 + Pick(40)}};
  }

  void CheckState(const json& state) {
    if (!WellFormed(state)) {
      Report("no state");
      return;
    }
    const json& scene = state["scene"];
    if (!scene.is_object() || !scene["name"].is_string() || scene["name"] == "" ||
        !scene["index"].is_number_integer() || scene["index"].get<int>() < 0)
      Report("no valid scene: " + scene.dump());
    const json& prefs = state["prefs"];
    if (prefs.contains("totalCoins") && prefs["totalCoins"]["value"].get<long long>() < 0)
      Report("coins below zero: " + prefs["totalCoins"].dump());
    if (prefs.contains("_keysCollected")) {
      const long long keys = prefs["_keysCollected"]["value"].get<long long>();
      if (keys < 0 || keys > 3) Report("keys out of range: " + std::to_string(keys));
    }
  }

  /// The race screen itself (running, or waiting for the first tap) needs no button: the whole
  /// screen is the control. A page over it does.
  static bool RaceRunning(const json& state) {
    const bool racePage = state.contains("scene") && state["scene"].value("name", "") == "Game" &&
                          state.contains("pages") && state["pages"].empty();
    return racePage || (state.contains("race") && state["race"].value("gameActive", false));
  }

  /// A page with no button must move on by itself (a loading page); else the player is stuck.
  json CheckWayOut(Game& game, const json& state) {
    if (!state.contains("buttons") || !state["buttons"].empty() || RaceRunning(state)) return state;
    game.Send({{"cmd", "step"}, {"seconds", 12}});
    json later = game.Send({{"cmd", "state"}});
    if (WellFormed(later) && later["buttons"].empty() && !RaceRunning(later) &&
        later["scene"] == state["scene"])
      Report("no way out: no button for 12 s in " + state["scene"].dump() + " (pages " +
             later.value("pages", json()).dump() + ", timeScale " +
             later.value("timeScale", json()).dump() + ", race " +
             later.value("race", json()).dump().substr(0, 160) + ")");
    return later;
  }

  /// Quits and starts the program again on the same data; the saves must be what they were.
  std::unique_ptr<Game> Restart(std::unique_ptr<Game> game, const json* before,
                                bool quitByGame = false) {
    ++restarts_;
    json prefsBefore = before ? (*before)["prefs"] : json();
    if (before) game->Send({{"cmd", "quit"}});
    if (const int status = game->Stop(); (before || quitByGame) && status != 0)
      Report("exit status " + std::to_string(status) + " at a restart");
    auto fresh = Launch();
    const json state = fresh->Send({{"cmd", "state"}});
    if (!WellFormed(state)) {
      Report("no state after a restart");
    } else if (before && state["prefs"] != prefsBefore) {
      Report("saves differ across a restart: before " + prefsBefore.dump() + " after " +
             state["prefs"].dump());
    }
    return fresh;
  }

  Options o_;
  std::mt19937_64 rng_;
  long events_ = 0;
  int faults_ = 0;
  int restarts_ = 0;
  int quits_ = 0;
  FILE* trace_ = nullptr;
};

bool ParseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    char* end = nullptr;
    if (flag == "--binary") {
      o.binary = value;
    } else if (flag == "--data-dir") {
      o.dataDir = value;
    } else if (flag == "--trace") {
      o.trace = value;
    } else if (flag == "--events") {
      o.events = std::strtol(value.c_str(), &end, 10);
      if (*end || o.events <= 0) return false;
    } else if (flag == "--seed") {
      o.seed = std::strtoull(value.c_str(), &end, 10);
      if (*end) return false;
    } else {
      return false;
    }
  }
  return !o.binary.empty() && argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseArgs(argc, argv, o)) {
    std::fprintf(
        stderr,
        "usage: monkey --binary PATH [--events N] [--seed S] [--data-dir DIR] [--trace FILE]\n");
    return 2;
  }
  bool ownDir = false;
  if (o.dataDir.empty()) {
    std::string tmpl = (fs::temp_directory_path() / "pd_monkey_XXXXXX").string();
    o.dataDir = mkdtemp(tmpl.data());
    ownDir = true;
  }
  const int status = Monkey(o).Run();
  if (ownDir) {
    std::error_code ec;
    fs::remove_all(o.dataDir, ec);
  }
  return status;
}
