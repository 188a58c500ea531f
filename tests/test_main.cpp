#include <gtest/gtest.h>

#include "support/ClassWideState.h"

namespace {
// Every test starts from a fresh run's state, so the suite passes in any order in one process.
class FreshStatePerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { test::ResetClassWideState(); }
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  test::ResetClassWideState();
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatePerTest);
  return RUN_ALL_TESTS();
}
