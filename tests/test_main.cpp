#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read log lines through listeners; keep the console quiet.
  eng::Log::SetConsoleEnabled(false);
  return RUN_ALL_TESTS();
}
