// The rules of a spin, a new game and the exit command.
#include "game/rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/recording_operations.h"

namespace drel {
namespace {

using testing::RecordingOperations;
using Calls = std::vector<std::string>;

// Exactly three values, one a reel: a fourth draw in the same spin would throw.
void ScriptDigits(RecordingOperations& ops, int a, int b, int c) {
  ops.randoms = {RandomFor(a), RandomFor(b), RandomFor(c)};
}

TEST(Spin, ThreeOfAKindPaysThePairsThenTheTopPrizeAfterTheBox) {
  RecordingOperations ops;
  ScriptDigits(ops, 4, 4, 4);
  lblArm_Click(ops);
  // Three equal reels make three pairs, each paid by its own write: 100, 110, 120, 130. The prize
  // of 100 follows only once the box has returned, giving 230. The list also fixes that the three
  // draws come before the first reel is written.
  EXPECT_EQ(ops.calls, (Calls{"random", "random", "random", "write lbl1 4", "write lbl2 4",
                              "write lbl3 4", "write lblMoney 110", "write lblMoney 120",
                              "write lblMoney 130", "box 'DRELPOT!' 0 ''", "write lblMoney 230"}));
}

struct PairCase {
  int a, b, c;
};
// Found by the test library through the argument's type, so a failure names the digits, such as
// 227, and not the raw bytes.
void PrintTo(const PairCase& c, std::ostream* out) {
  *out << c.a << c.b << c.c;
}
class SpinPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(SpinPair, OnePairPaysTenAndShowsNoBox) {
  RecordingOperations ops;
  const auto& p = GetParam();
  ScriptDigits(ops, p.a, p.b, p.c);
  lblArm_Click(ops);
  EXPECT_EQ(ops.Text(Display::lblMoney), "110");
  // The last call being the payment shows that nothing is written after it, which the text alone
  // would not.
  const std::string last = ops.calls.back();
  EXPECT_EQ(last, "write lblMoney 110");
  // rfind from position 0 can match only at the start, so this asks whether the call begins with
  // "box".
  for (const auto& call : ops.calls) EXPECT_EQ(call.rfind("box", 0), std::string::npos) << call;
}
INSTANTIATE_TEST_SUITE_P(EachPosition, SpinPair,
                         ::testing::Values(PairCase{2, 2, 7}, PairCase{2, 7, 2}, PairCase{7, 2, 2}),
                         [](const auto& test) {
                           // The digits alone make a valid test name, and a different one for each
                           // case.
                           return std::to_string(test.param.a) + std::to_string(test.param.b) +
                                  std::to_string(test.param.c);
                         });

TEST(Spin, ARunOutScriptFailsInsteadOfReadingPastIt) {
  RecordingOperations ops;
  ops.randoms = {RandomFor(1), RandomFor(2)};
  // The third draw throws inside the spin, and the spin must let the exception through.
  EXPECT_THROW(lblArm_Click(ops), std::logic_error);
}

TEST(Spin, ThreeDifferentDigitsWriteOnlyTheReels) {
  RecordingOperations ops;
  ScriptDigits(ops, 1, 2, 3);
  lblArm_Click(ops);
  EXPECT_EQ(ops.calls,
            (Calls{"random", "random", "random", "write lbl1 1", "write lbl2 2", "write lbl3 3"}));
  EXPECT_EQ(ops.Text(Display::lblMoney), "100");
}

TEST(Spin, ComparesTheReelTextsNotTheOldState) {
  // The first spin after start: the "0" texts play no part.
  RecordingOperations ops;
  // The old third reel equals the new first one. A comparison made before the third reel is
  // written would see a pair and pay 10.
  ops.Set(Display::lbl3, "5");
  ScriptDigits(ops, 5, 6, 7);
  lblArm_Click(ops);
  EXPECT_EQ(ops.Text(Display::lblMoney), "100");
  EXPECT_EQ(ops.Text(Display::lbl3), "7");
}

TEST(Spin, AdditionsReadTheMoneyAfresh) {
  RecordingOperations ops;
  // A start other than the usual 100 shows that the sum is taken from the text on display; 990 and
  // 10 also gain a digit.
  ops.Set(Display::lblMoney, "990");
  ScriptDigits(ops, 9, 9, 3);
  lblArm_Click(ops);
  EXPECT_EQ(ops.Text(Display::lblMoney), "1000");
}

TEST(DigitFromRandom, MapsEachNinthOfTheUnitIntervalToOneDigit) {
  EXPECT_EQ(DigitFromRandom(0.0f), 1);
  // The largest float below 1 must not round up to a tenth digit.
  EXPECT_EQ(DigitFromRandom(std::nextafter(1.0f, 0.0f)), 9);
  for (int k = 1; k <= 8; ++k) {
    // The floats on either side of k/9, classified exactly in double.
    float atOrAbove = static_cast<float>(k / 9.0);
    // Rounding k/9 to a float may land just below the true value; one step up then gives the first
    // float at or above it. The product with 9 is exact in double, so the test itself adds no
    // rounding. For k = 1 the two neighbours must give 1 and 2.
    if (static_cast<double>(atOrAbove) * 9 < k) atOrAbove = std::nextafter(atOrAbove, 1.0f);
    const float below = std::nextafter(atOrAbove, 0.0f);
    ASSERT_LT(static_cast<double>(below) * 9, k);
    ASSERT_GE(static_cast<double>(atOrAbove) * 9, k);
    EXPECT_EQ(DigitFromRandom(below), k) << "just below " << k << "/9";
    EXPECT_EQ(DigitFromRandom(atOrAbove), k + 1) << "at " << k << "/9";
  }
}

TEST(Money, FormatsPlainDigitsAtAnySize) {
  EXPECT_EQ(FormatMoney(0), "0");
  EXPECT_EQ(FormatMoney(1000), "1000");
  EXPECT_EQ(FormatMoney(1e15), "1000000000000000");
  // 1e22 is held exactly by a double, so its digits are certain; the largest double has 309 of
  // them, and no exponent may appear.
  EXPECT_EQ(FormatMoney(1e22), "10000000000000000000000");
  const std::string huge = FormatMoney(std::numeric_limits<double>::max());
  EXPECT_EQ(huge.size(), 309u);
  EXPECT_EQ(huge.find_first_not_of("0123456789"), std::string::npos);
}

TEST(Money, ParsesWhatTheGameWrites) {
  EXPECT_EQ(ParseMoney("100"), 100);
  EXPECT_EQ(ParseMoney("1000000000000000"), 1e15);
}

TEST(Money, ForeignTextNeverCrashesAndNeverWritesNonDigits) {
  for (const char* text :
       {"", "abc", "-5", " 12", "1e9", "12.5", "$100",
        "99999999999999999999999999999999999999999999999999999999999999999999"
        "99999999999999999999999999999999999999999999999999999999999999999999"
        "99999999999999999999999999999999999999999999999999999999999999999999"
        "99999999999999999999999999999999999999999999999999999999999999999999"
        "99999999999999999999999999999999999999999999999999999999999999999999"}) {
    RecordingOperations ops;
    ops.Set(Display::lblMoney, text);
    // One pair, so the odd text is both parsed and replaced by a sum. Only the form of the result
    // is checked, not its value.
    ScriptDigits(ops, 3, 3, 8);
    lblArm_Click(ops);
    const std::string money = ops.Text(Display::lblMoney);
    EXPECT_FALSE(money.empty()) << text;
    EXPECT_EQ(money.find_first_not_of("0123456789"), std::string::npos) << text << " -> " << money;
  }
}

TEST(NewGame, YesWritesTheStartTextsInOrderAndReadsNothing) {
  RecordingOperations ops;
  ops.Set(Display::lbl1, "7");
  ops.Set(Display::lblMoney, "1230");
  ops.answers = {mb::kIdYes};
  Command1_Click(ops);
  // The second and third reels already show 0 and are written all the same: the writes don't
  // depend on what is displayed. 36 is 0x24, the yes/no question.
  EXPECT_EQ(ops.calls, (Calls{"box 'Are you sure you want a new game?' 36 'Drel'", "write lbl1 0",
                              "write lbl2 0", "write lbl3 0", "write lblMoney 100"}));
  // Counts only reads made through the operations; Text, which the tests use, is not counted.
  EXPECT_EQ(ops.ReadCount(), 0u);
}

// Both commands have the same signature, so a plain function pointer lets one test run either.
struct AnswerCase {
  const char* name;
  void (*command)(RuleOperations&);
  int answer;
  Calls after;  // what follows the question
};
void PrintTo(const AnswerCase& c, std::ostream* out) {
  *out << c.name;
}
class CommandAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(CommandAnswer, DoesExactlyWhatTheAnswerAsks) {
  RecordingOperations ops;
  ops.answers = {GetParam().answer};
  GetParam().command(ops);
  // Must stop the test here: with no calls, begin() + 1 below would step past the end.
  ASSERT_FALSE(ops.calls.empty());
  // Leaves out the question itself, whose wording has tests of its own.
  const Calls after(ops.calls.begin() + 1, ops.calls.end());
  EXPECT_EQ(after, GetParam().after);
  EXPECT_EQ(ops.Text(Display::lblMoney), "100");
}
// The answers 2 and 0 are neither yes nor no: the command then ends without bringing the window
// back or doing what was asked.
INSTANTIATE_TEST_SUITE_P(
    Answers, CommandAnswer,
    ::testing::Values(AnswerCase{"NewGameNo", Command1_Click, mb::kIdNo, {"show"}},
                      AnswerCase{"NewGameClosed", Command1_Click, 2, {}},
                      AnswerCase{"ExitYes", Command2_Click, mb::kIdYes, {"end"}},
                      AnswerCase{"ExitNo", Command2_Click, mb::kIdNo, {"show"}},
                      AnswerCase{"ExitClosed", Command2_Click, 0, {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Exit, AsksTheQuitQuestion) {
  RecordingOperations ops;
  // Set explicitly because an empty queue answers 1, which is not one of the two buttons.
  ops.answers = {mb::kIdNo};
  Command2_Click(ops);
  EXPECT_EQ(ops.calls.front(), "box 'Are you sure you want to quit?' 36 'Drel'");
}

struct StyleCase {
  const char* flags;
  int value;
  mb::Style shows;
};

TEST(MessageBoxFlags, DecodeIntoTheButtonsAndTheIconABoxShows) {
  // Buttons and icon are numbers in their own hex digits, not single bits. 0x34 contains the bit
  // 0x20 but its icon digit is 3, so it shows no question mark; 0x03 is a different button set
  // from 0x04. The 0x100 in 0x124 changes neither answer.
  const StyleCase cases[] = {
      {"MB_OK", 0x00, {.yesNo = false, .question = false}},
      {"MB_YESNO | MB_ICONQUESTION", 0x24, {.yesNo = true, .question = true}},
      {"MB_YESNO", 0x04, {.yesNo = true, .question = false}},
      {"MB_OK | MB_ICONQUESTION", 0x20, {.yesNo = false, .question = true}},
      {"MB_OKCANCEL | MB_ICONQUESTION", 0x21, {.yesNo = false, .question = true}},
      {"MB_YESNOCANCEL", 0x03, {.yesNo = false, .question = false}},
      {"MB_YESNO | MB_ICONEXCLAMATION", 0x34, {.yesNo = true, .question = false}},
      {"MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2", 0x124, {.yesNo = true, .question = true}},
  };
  for (const StyleCase& c : cases) EXPECT_EQ(mb::Decode(c.value), c.shows) << c.flags;
  // What the rules pass is the system's own value, so Drel.exe hands it on unchanged.
  EXPECT_EQ(mb::kYesNoQuestion, 0x24);
  EXPECT_EQ(mb::kOk, 0x00);
}

}  // namespace
}  // namespace drel
