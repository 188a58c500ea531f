#pragma once
// The game's class-wide fields back at their start values, so every test begins like a fresh
// run whatever ran before it in the same process.

namespace test {

/// Calls every game class's ResetState and drops engine state set up outside an engine.
void ResetClassWideState();

}  // namespace test
