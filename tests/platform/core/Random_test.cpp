#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

TEST(RandomTest, SeededRunsRepeatAndStayInRange) {
  auto draw = [] {
    std::vector<int> values;
    for (int i = 0; i < 200; ++i) values.push_back(Random::range(0, 5));
    return values;
  };
  Random::seed(42);
  const auto first = draw();
  Random::seed(42);
  EXPECT_EQ(draw(), first);
  for (int v : first) {
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 5);
  }
  EXPECT_EQ(Random::range(3, 3), 3);
  std::vector<int> seen(5, 0);
  for (int v : first) ++seen[v];
  for (int n : seen) EXPECT_GT(n, 10) << "every value turns up";
}

}  // namespace
