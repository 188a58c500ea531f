// Start-up: from process start to the first presented frame of podium-dash and to its second
// (the start scene animating), both against the first frame of the bare SDL2 + GLES 3 program
// (bare_gles_window: a plain window, no multisampling) in the same run. Each iteration starts
// both programs one after the other, alternating, and waits for their "first frame presented"
// and "second frame presented" lines; the reported time is the game's first frame, with the
// baseline and the ratios as counters (means; the medians are printed by
// --benchmark_repetitions). Without a display the offscreen video driver is used. Run from the
// release build:
//   cmake --preset release && cmake --build --preset release --target bench_startup
//   build/release/bench/bench_startup
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.emplace_back("PD_REPORT_FIRST_FRAME=1");
  env.emplace_back("SDL_AUDIODRIVER=dummy");
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
    env.emplace_back("SDL_VIDEODRIVER=offscreen");
  return env;
}

struct FrameTimes {
  double first = -1, second = -1;  // seconds from spawning; negative when not seen
};

// Times from spawning `args` to its first and second presented frames; the program is then told
// to quit (SIGTERM), so a game that would run on is not waited for.
FrameTimes TimeToFrames(const std::vector<std::string>& args) {
  static const std::vector<std::string> envStrings = ChildEnvironment();
  std::vector<char*> env, argv;
  for (const auto& e : envStrings) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2];
  FrameTimes times;
  if (pipe(out) != 0) return times;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = Clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (rc != 0) {
    close(out[0]);
    return times;
  }
  std::string seen;
  char buf[256];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
    seen.append(buf, static_cast<std::size_t>(n));
    const double now = std::chrono::duration<double>(Clock::now() - start).count();
    if (times.first < 0 && seen.find("first frame presented") != std::string::npos)
      times.first = now;
    if (seen.find("second frame presented") != std::string::npos) {
      times.second = now;
      break;
    }
  }
  close(out[0]);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  return times;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  const auto dataDir = std::filesystem::temp_directory_path() / "pd_bench_startup";
  std::filesystem::remove_all(dataDir);
  // Real-time frames (no --screenshot): the game runs as a player starts it, then is told to quit.
  const char* other = std::getenv("PD_GAME_BINARY");  // another build of the game, to compare
  const std::vector<std::string> game = {other && *other ? other : PD_GAME_BINARY,
                                         "--seconds",
                                         "5",
                                         "--seed",
                                         "1",
                                         "--data-dir",
                                         dataDir.string()};
  const std::vector<std::string> bare = {PD_BARE_BINARY};
  // One unmeasured start of each warms the file cache, the shader cache and the game's data
  // folder (the quality level and the glyph cache a returning player has).
  TimeToFrames(game);
  TimeToFrames(bare);
  double firstTotal = 0, secondTotal = 0, bareTotal = 0;
  long run = 0;
  for (auto _ : state) {
    const bool bareFirst = run++ % 2 == 0;
    FrameTimes b, g;
    if (bareFirst) b = TimeToFrames(bare);
    g = TimeToFrames(game);
    if (!bareFirst) b = TimeToFrames(bare);
    if (g.second < 0 || b.first < 0) {
      state.SkipWithError("a program did not present two frames (no display or GL?)");
      break;
    }
    state.SetIterationTime(g.first);
    firstTotal += g.first;
    secondTotal += g.second;
    bareTotal += b.first;
  }
  const double n = static_cast<double>(state.iterations());
  if (n > 0 && bareTotal > 0) {
    state.counters["game_ms"] = firstTotal / n * 1e3;
    state.counters["second_ms"] = secondTotal / n * 1e3;
    state.counters["bare_ms"] = bareTotal / n * 1e3;
    state.counters["ratio"] = firstTotal / bareTotal;
    state.counters["second_ratio"] = secondTotal / bareTotal;
  }
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
