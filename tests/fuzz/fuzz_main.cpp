// One libFuzzer program per target: built with -DPD_FUZZ_TARGET=<function> by the fuzz preset.
#include "fuzz/FuzzTargets.h"

#ifndef PD_FUZZ_TARGET
#error "build with -DPD_FUZZ_TARGET=<target function>"
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::KeepEnginesAcrossInputs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::PD_FUZZ_TARGET(data, size);
}
