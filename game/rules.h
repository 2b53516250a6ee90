// The slot machine's rules: a spin, a new game and the exit command.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/operations.h"

namespace drel {

inline constexpr int kPairPayout = 10;
inline constexpr int kTopPrize = 100;
inline constexpr std::string_view kTopPrizeText = "DRELPOT!";
inline constexpr std::string_view kNewGameQuestion = "Are you sure you want a new game?";
inline constexpr std::string_view kExitQuestion = "Are you sure you want to quit?";
inline constexpr std::string_view kQuestionTitle = "Drel";
inline constexpr std::string_view kStartReelText = "0";
inline constexpr std::string_view kStartMoneyText = "100";

// Maps a random value 0 <= r < 1 to a reel digit 1..9.
std::int16_t DigitFromRandom(float r);

// The money as the game writes it: plain decimal digits of a whole number.
std::string FormatMoney(double amount);
// Reads a money text; anything but leading decimal digits counts for nothing.
double ParseMoney(std::string_view text);

void lblArm_Click(RuleOperations& ops);    // one spin
void Command1_Click(RuleOperations& ops);  // New Game
void Command2_Click(RuleOperations& ops);  // Exit

}  // namespace drel
