// Start-up: from process start to the first presented frame of podium-dash, against the bare
// SDL2 + GLES 3 program (bare_gles_window) in the same run. Each iteration starts both programs
// one after the other and waits for their "first frame presented" line; the reported time is the
// game's, with the baseline and the ratio as counters. Without a display the offscreen video
// driver is used. Run from the release build:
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

// Seconds from spawning `args` to its "first frame presented" line; negative on failure.
double TimeToFirstFrame(const std::vector<std::string>& args) {
  static const std::vector<std::string> envStrings = ChildEnvironment();
  std::vector<char*> env, argv;
  for (const auto& e : envStrings) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return -1;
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
    return -1;
  }
  std::string seen;
  double seconds = -1;
  char buf[256];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
    seen.append(buf, static_cast<std::size_t>(n));
    if (seen.find("first frame presented") != std::string::npos) {
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      break;
    }
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return seconds;
}

void BM_StartupToFirstFrame(benchmark::State& state) {
  const auto dataDir = std::filesystem::temp_directory_path() / "pd_bench_startup";
  std::filesystem::remove_all(dataDir);
  const std::vector<std::string> game = {PD_GAME_BINARY, "--seconds",     "0", "--seed", "1",
                                         "--data-dir",   dataDir.string()};
  const std::vector<std::string> bare = {PD_BARE_BINARY};
  // One unmeasured start of each warms the file cache and the shader cache alike.
  TimeToFirstFrame(game);
  TimeToFirstFrame(bare);
  double gameTotal = 0, bareTotal = 0;
  for (auto _ : state) {
    double b = TimeToFirstFrame(bare);
    double g = TimeToFirstFrame(game);
    if (g < 0 || b < 0) {
      state.SkipWithError("a program did not present a frame (no display or GL?)");
      break;
    }
    state.SetIterationTime(g);
    gameTotal += g;
    bareTotal += b;
  }
  const double n = static_cast<double>(state.iterations());
  if (n > 0 && bareTotal > 0) {
    state.counters["game_ms"] = gameTotal / n * 1e3;
    state.counters["bare_ms"] = bareTotal / n * 1e3;
    state.counters["ratio"] = gameTotal / bareTotal;
  }
  std::filesystem::remove_all(dataDir);
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
