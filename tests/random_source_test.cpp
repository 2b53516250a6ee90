// The platform's random source: range, spread over the digits, and a fresh start per run.
#include "game/random_source.h"

#include <gtest/gtest.h>

#include <array>

#include "game/rules.h"

namespace drel {
namespace {

TEST(RandomSource, StaysInTheHalfOpenUnitInterval) {
  RandomSource source;
  for (int k = 0; k < 1'000'000; ++k) {
    const float r = source.Next();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
}

TEST(RandomSource, DrawsTheNineDigitsEvenly) {
  RandomSource source(12345);
  std::array<int, 10> counts{};
  constexpr int kDraws = 900'000;
  for (int k = 0; k < kDraws; ++k)
    ++counts.at(static_cast<std::size_t>(DigitFromRandom(source.Next())));
  EXPECT_EQ(counts[0], 0);
  for (int digit = 1; digit <= 9; ++digit) {
    // 100000 expected; a fair source stays well within 1%.
    EXPECT_NEAR(counts[static_cast<std::size_t>(digit)], kDraws / 9, 1000) << "digit " << digit;
  }
}

TEST(RandomSource, TwoSourcesStartDifferently) {
  RandomSource first;
  RandomSource second;
  std::array<float, 4> a{}, b{};
  for (auto& v : a) v = first.Next();
  for (auto& v : b) v = second.Next();
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace drel
