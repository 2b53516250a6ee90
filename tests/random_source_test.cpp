// The platform's random source: range, spread over the digits, and a fresh start per run; the
// shipped programs' random values made from it; and the scripted source the tests and the
// scripted programs share.
#include "game/random_source.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "frontend/null/scripted_random.h"
#include "game/rules.h"
#include "window/game_form.h"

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

// The form is handed the values by copy: a copy goes on with the one sequence, never replays
// it, and each run starts a sequence of its own.
TEST(SeededRandomValues, ACopyGoesOnWithTheOneSequenceAndEachRunStartsAnew) {
  const RandomValues values = SeededRandomValues();
  RandomValues copy = values;
  std::array<float, 8> drawn{}, again{};
  for (auto& v : drawn) v = values();
  for (auto& v : again) v = copy();
  EXPECT_NE(drawn, again) << "the copy replayed the values drawn before it";
  for (float v : drawn) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1.0f);
  }
  const RandomValues otherRun = SeededRandomValues();
  std::array<float, 8> other{};
  for (auto& v : other) v = otherRun();
  EXPECT_NE(drawn, other);
}

std::vector<int> Draw(ScriptedRandom& script, int count) {
  std::vector<int> digits;
  for (int k = 0; k < count; ++k) digits.push_back(DigitFromRandom(script.Next()));
  return digits;
}

TEST(ScriptedRandom, EachDigitsValueDrawsThatDigit) {
  for (int digit = 1; digit <= 9; ++digit) EXPECT_EQ(DigitFromRandom(RandomFor(digit)), digit);
}

TEST(ScriptedRandom, PlaysTheDigitsThenOneTwoThreeWhenToldToGoOn) {
  struct Case {
    const char* digits;
    std::vector<int> drawn;
  };
  const Case cases[] = {{"44", {4, 4, 1, 2, 3, 1}},
                        {"", {1, 2, 3, 1}},
                        {"9x8 7", {9, 8, 7, 1, 2}},  // anything but 1..9 is skipped
                        {"0123", {1, 2, 3, 1}}};
  for (const auto& c : cases) {
    auto script = ScriptedRandom::FromDigits(c.digits, ScriptedRandom::WhenDone::CycleOneTwoThree);
    EXPECT_EQ(Draw(script, static_cast<int>(c.drawn.size())), c.drawn) << '"' << c.digits << '"';
  }
}

TEST(ScriptedRandom, ADrawPastTheEndFailsLoudly) {
  ScriptedRandom script{RandomFor(5), 0.0f};
  EXPECT_EQ(Draw(script, 2), (std::vector<int>{5, 1}));
  EXPECT_TRUE(script.Done());
  EXPECT_THROW(script.Next(), std::logic_error);
  EXPECT_EQ(script.Drawn(), 3);
  EXPECT_THROW(ScriptedRandom{}.Next(), std::logic_error);
}

}  // namespace
}  // namespace drel
