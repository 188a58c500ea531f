#pragma once
// The fuzz targets: each takes arbitrary bytes, feeds them to one parser of outside input
// through its real entry point and checks what must hold whatever the bytes. libFuzzer runs
// them (tests/fuzz/fuzz_main.cpp); the normal test suite replays every stored input.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
  const char* name;  // also the folder of its inputs under tests/fuzz/corpus
  Target run;
};

/// Every target, by name.
const std::vector<NamedTarget>& Targets();

/// Called when a check fails: aborts under libFuzzer; the replay test records a failure.
using FailureHandler = std::function<void(const std::string& what)>;
void SetFailureHandler(FailureHandler handler);
void Fail(const std::string& what);
/// The fuzz programs keep one engine for all inputs of a target that needs one.
void KeepEnginesAcrossInputs();

int LevelFile(const std::uint8_t* data, std::size_t size);
int DriverCommand(const std::uint8_t* data, std::size_t size);
int ScriptLines(const std::uint8_t* data, std::size_t size);
int FlagArray(const std::uint8_t* data, std::size_t size);
int JsonRecord(const std::uint8_t* data, std::size_t size);
int XmlRecord(const std::uint8_t* data, std::size_t size);
int Picture(const std::uint8_t* data, std::size_t size);
int Sound(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
