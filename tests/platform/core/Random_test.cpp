/*
 * Checks that Random, whose state is shared and static, repeats its draws after the same seed and
 * can be taken back to a saved position. Each test therefore seeds it before drawing.
 */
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
  // An empty range gives its lower bound, although the upper bound is otherwise left out.
  EXPECT_EQ(Random::range(3, 3), 3);
  std::vector<int> seen(5, 0);
  for (int v : first) ++seen[v];
  for (int n : seen) EXPECT_GT(n, 10) << "every value turns up";
}

TEST(RandomTest, ARestoredPositionDrawsOnAsBefore) {
  Random::seed(9);
  for (int i = 0; i < 37; ++i) Random::range(0, 100);
  // A position is the seed plus the number of draws since, so the 37 calls above must count as 37.
  const Random::Position at = Random::position();
  EXPECT_EQ(at.seed, 9u);
  EXPECT_EQ(at.draws, 37u);
  std::vector<int> next;
  for (int i = 0; i < 20; ++i) next.push_back(Random::range(0, 1000));
  Random::seed(1234);
  Random::range(0, 5);
  Random::restore(at);
  for (int expected : next) EXPECT_EQ(Random::range(0, 1000), expected);
}

}  // namespace
