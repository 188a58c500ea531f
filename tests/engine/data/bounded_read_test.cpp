// A bounded read returns the stream's own bytes, in order, up to the limit, whatever the pieces
// it reads in.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/data/BoundedRead.h"

namespace {

std::string Pattern(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
  return s;
}

TEST(BoundedRead, ReturnsTheStreamUpToTheLimitAcrossPieces) {
  struct Case {
    std::size_t size, limit;
  };
  const Case cases[] = {
      {0, 10},        {5, 10},         {10, 10},       {11, 10},
      {16384, 16385}, {16385, 16385},  {16386, 16385}, {40000, 100000},
      {40000, 32769}, {100000, 16384}, {3, 0},
  };
  for (const Case& c : cases) {
    const std::string data = Pattern(c.size);
    std::istringstream in(data);
    const std::string read = eng::ReadAtMost(in, c.limit);
    EXPECT_EQ(read, data.substr(0, c.limit)) << c.size << " bytes, limit " << c.limit;
  }
}

}  // namespace
