/*
 * Checks inclusive subarrays with ends inside, outside and in reverse order, then with other
 * element types.
 */
#include "client/util/array_ext.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/util/extensions.h"
#include "client/util/int2d.h"

namespace ludo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ArrayExtTest, SubArrayClampsEnds) {
  struct Case {
    int start, end;
    std::vector<int> expected;
  };
  const std::vector<int> array{1, 2, 3};
  // With length 3, {1, 10} clamps the end to 2 and gives 2 - 1 + 1 = 2 items, {2, 1} gives a count
  // of 0, and {3, 5} is empty because its start is not below the length.
  const Case cases[] = {
      {-5, 10, {1, 2, 3}},
      {2, 1, {}},
      {3, 5, {}},
      {0, 0, {1}},
      {1, 2, {2, 3}},
      {1, 10, {2, 3}},
      {-3, 0, {1}},
      {-1, -1, {}},
      {2, 2, {3}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Extensions::SubArray(array, c.start, c.end), c.expected) << c.start << ".." << c.end;
  }
  // An empty array has no valid index, so even 0..0 must give nothing.
  EXPECT_THAT(Extensions::SubArray(std::vector<int>{}, 0, 0), IsEmpty());
}

TEST(ArrayExtTest, SubArrayForOtherElementTypes) {
  EXPECT_THAT(Extensions::SubArray(std::vector<char>{'a', 'b', 'c'}, 1, 1), ElementsAre('b'));
  EXPECT_THAT(Extensions::SubArray(std::vector<std::string>{"x", "y", "z"}, 1, 5),
              ElementsAre("y", "z"));
  const std::vector<Int2D> points{Int2D(1, 2), Int2D(3, 4), Int2D(5, 6)};
  EXPECT_THAT(ArrayExt::SubArray(points, 0, 1), ElementsAre(Int2D(1, 2), Int2D(3, 4)));
}

}  // namespace
}  // namespace ludo
