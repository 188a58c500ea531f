// Cost of a preference write and read. Baseline: the same store kept in memory, so the ratio
// shows what the durable file write (WAL commit) adds.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace fs = std::filesystem;
using eng::Prefs;

namespace {

fs::path MakeDir() {
  std::string tmpl = (fs::temp_directory_path() / "pd_bench_prefs_XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the writable tmpl; the returned path copies the
  // text before tmpl is destroyed.
  return mkdtemp(tmpl.data());
}

// The caller opens the store first and closes it afterwards, so the memory and file runs time the
// same loop. The counter makes each write differ from the one before.
void WriteInts(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) Prefs::SetInt("coins", i++);
}

void BM_WriteInt_Memory(benchmark::State& state) {
  Prefs::OpenInMemory();
  WriteInts(state);
  Prefs::Close();
}

void BM_WriteInt_File(benchmark::State& state) {
  const fs::path dir = MakeDir();
  Prefs::Open(dir.string());
  WriteInts(state);
  // Closed before the directory goes, so the store isn't still open on files being deleted.
  Prefs::Close();
  fs::remove_all(dir);
}

void BM_WriteString_File(benchmark::State& state) {
  const fs::path dir = MakeDir();
  Prefs::Open(dir.string());
  const std::string value(64, 'x');
  for (auto _ : state) Prefs::SetString("_flags", value);
  Prefs::Close();
  fs::remove_all(dir);
}

void BM_ReadInt_File(benchmark::State& state) {
  const fs::path dir = MakeDir();
  Prefs::Open(dir.string());
  // Filled outside the timed loop; key42 holds 42, so the read finds a stored value instead of
  // falling back to -1.
  for (int k = 0; k < 100; ++k) Prefs::SetInt("key" + std::to_string(k), k);
  const std::string key = "key42";
  for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetInt(key, -1));
  Prefs::Close();
  fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_WriteInt_Memory);
BENCHMARK(BM_WriteInt_File);
BENCHMARK(BM_WriteString_File);
BENCHMARK(BM_ReadInt_File);

int main(int argc, char** argv) {
  // Set before any benchmark runs, which is why main is written out here instead of using
  // BENCHMARK_MAIN.
  eng::Log::SetConsoleEnabled(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
