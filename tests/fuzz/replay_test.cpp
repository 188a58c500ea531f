// Every stored fuzz input (the seed corpora and each crash input found) replayed through the
// same entry points as the fuzzers, so a regression shows in the normal suite without clang.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "fuzz/FuzzTargets.h"

namespace fs = std::filesystem;

TEST(FuzzReplay, EveryStoredInputPassesItsTargetsChecks) {
  const fs::path corpus = fs::path(PD_SOURCE_DIR) / "tests" / "fuzz" / "corpus";
  std::string current;
  fuzz::SetFailureHandler(
      [&](const std::string& what) { ADD_FAILURE() << current << ": " << what; });
  for (const auto& target : fuzz::Targets()) {
    std::vector<fs::path> inputs;
    for (const auto& e : fs::directory_iterator(corpus / target.name))
      if (e.is_regular_file()) inputs.push_back(e.path());
    std::sort(inputs.begin(), inputs.end());
    EXPECT_FALSE(inputs.empty()) << "no stored inputs for " << target.name;
    for (const auto& path : inputs) {
      current = path.string();
      std::ifstream in(path, std::ios::binary);
      const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
      target.run(bytes.data(), bytes.size());
    }
  }
  fuzz::SetFailureHandler(nullptr);
  eng::Log::SetEnabled(true);
  eng::Log::SetConsoleEnabled(true);
}
