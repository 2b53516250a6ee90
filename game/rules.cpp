// The slot machine's rules, written against RuleOperations only.
#include "game/rules.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace drel {
namespace {

void AddMoney(RuleOperations& ops, int amount) {
  // The display is read afresh for every addition, so the steps of a spin build on each other.
  const double money = ParseMoney(ops.ReadText(Display::lblMoney)) + amount;
  ops.WriteText(Display::lblMoney, FormatMoney(money));
}

void PayIfEqual(RuleOperations& ops, Display a, Display b) {
  if (ops.ReadText(a) == ops.ReadText(b)) AddMoney(ops, kPairPayout);
}

// Both commands: ask, then act on Yes, show the window again on No, ignore anything else.
template <class YesAction>
void AskThen(RuleOperations& ops, std::string_view question, YesAction yes) {
  const int answer = ops.MessageBox(question, mb::kYesNoQuestion, kQuestionTitle);
  if (answer == mb::kIdYes) {
    yes();
  } else if (answer == mb::kIdNo) {
    ops.ShowMainWindow();
  }
}

}  // namespace

std::int16_t DigitFromRandom(float r) {
  // In double the product of a float and 9 is exact, so no value below 1 can reach 10.
  return static_cast<std::int16_t>(std::floor(static_cast<double>(r) * 9.0 + 1.0));
}

std::string FormatMoney(double amount) {
  if (!(amount >= 0)) amount = 0;  // never met in play; keeps the text digits only
  if (amount > std::numeric_limits<double>::max()) amount = std::numeric_limits<double>::max();
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                    std::floor(amount), std::chars_format::fixed, 0);
  return std::string(buffer.data(), result.ptr);
}

double ParseMoney(std::string_view text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0) return 0;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + digits, value);
  if (result.ec == std::errc::result_out_of_range) return std::numeric_limits<double>::max();
  return value;
}

void lblArm_Click(RuleOperations& ops) {
  const std::array<std::int16_t, 3> digits = {DigitFromRandom(ops.RandomValue()),
                                              DigitFromRandom(ops.RandomValue()),
                                              DigitFromRandom(ops.RandomValue())};
  ops.WriteText(Display::lbl1, std::to_string(digits[0]));
  ops.WriteText(Display::lbl2, std::to_string(digits[1]));
  ops.WriteText(Display::lbl3, std::to_string(digits[2]));

  PayIfEqual(ops, Display::lbl1, Display::lbl2);
  PayIfEqual(ops, Display::lbl1, Display::lbl3);
  PayIfEqual(ops, Display::lbl2, Display::lbl3);

  if (digits[0] == digits[1] && digits[1] == digits[2]) {
    ops.MessageBox(kTopPrizeText, mb::kOk, "");
    AddMoney(ops, kTopPrize);
  }
}

void Command1_Click(RuleOperations& ops) {
  AskThen(ops, kNewGameQuestion, [&ops] {
    ops.WriteText(Display::lbl1, kStartReelText);
    ops.WriteText(Display::lbl2, kStartReelText);
    ops.WriteText(Display::lbl3, kStartReelText);
    ops.WriteText(Display::lblMoney, kStartMoneyText);
  });
}

void Command2_Click(RuleOperations& ops) {
  AskThen(ops, kExitQuestion, [&ops] { ops.EndProgram(); });
}

}  // namespace drel
