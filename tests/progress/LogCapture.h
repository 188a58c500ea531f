#pragma once
// Collects the engine log lines written while it lives (error level and all levels).

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace test {

class LogCapture {
 public:
  LogCapture() {
    id_ = eng::Log::AddListener([this](eng::LogLevel level, std::string_view line) {
      all.emplace_back(line);
      if (level == eng::LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~LogCapture() { eng::Log::RemoveListener(id_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  int Count(std::string_view line) const {
    int n = 0;
    for (const auto& l : all) n += l == line;
    return n;
  }
  bool Has(std::string_view line) const { return Count(line) > 0; }

  std::vector<std::string> all;
  std::vector<std::string> errors;

 private:
  int id_ = 0;
};

}  // namespace test
