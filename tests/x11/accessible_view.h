// What the end-to-end accessibility tests share: running a helper program and reading its
// lines, and the elements a screen reader must find, with their rectangles from the layout.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// clang-format off
#include "window/layout.h"
#include "tests/x11/game_fixture.h"
// clang-format on

namespace drel::xtest {

struct CommandOutput {
  int status = -1;
  std::vector<std::string> lines;
};

inline std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) {
    if (c == '\'') {
      quoted.append("'\\''");
    } else {
      quoted.push_back(c);
    }
  }
  quoted.push_back('\'');
  return quoted;
}

// Runs a program and collects the lines it prints, without their line ends.
inline CommandOutput RunCommand(const std::vector<std::string>& argv) {
  std::string command;
  for (const std::string& a : argv) {
    if (!command.empty()) command.push_back(' ');
    command.append(Quoted(a));
  }
  CommandOutput result;
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return result;
  std::array<char, 512> buffer{};
  std::string line;
  while (std::fgets(buffer.data(), buffer.size(), out) != nullptr) {
    line += buffer.data();
    if (line.back() != '\n') continue;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    result.lines.push_back(line);
    line.clear();
  }
  const int status = pclose(out);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// The fields of a line of the form a|b|c, an empty last field kept.
inline std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
  if (!line.empty() && line.back() == '|') fields.emplace_back();
  return fields;
}

inline const ControlDesign& Control(std::string_view name) {
  for (const ControlDesign& c : kControls) {
    if (c.name == name) return c;
  }
  throw std::runtime_error("no control " + std::string(name));
}

// A screen rectangle as the helpers print it: x,y,width,height.
inline std::string Box(int x, int y, int width, int height) {
  return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
         std::to_string(height);
}

// The control's rectangle on the screen, from the layout at the game's density.
inline std::string ScreenBox(Game& game, std::string_view control) {
  const ControlDesign& c = Control(control);
  const float tpp = game.tpp();
  const auto [ox, oy] = game.Origin();
  return Box(ox + Game::TwipsToPixelsOf(c.left, tpp), oy + Game::TwipsToPixelsOf(c.top, tpp),
             Game::TwipsToPixelsOf(c.width, tpp), Game::TwipsToPixelsOf(c.height, tpp));
}

inline std::string WindowBox(Game& game) {
  const auto [ox, oy] = game.Origin();
  return Box(ox, oy, Game::TwipsToPixelsOf(kForm.width, game.tpp()),
             Game::TwipsToPixelsOf(kForm.height, game.tpp()));
}

inline std::pair<int, int> ScreenCentre(Game& game, std::string_view control) {
  const ControlDesign& c = Control(control);
  const auto [ox, oy] = game.Origin();
  return {ox + Game::TwipsToPixelsOf(c.left + c.width / 2, game.tpp()),
          oy + Game::TwipsToPixelsOf(c.top + c.height / 2, game.tpp())};
}

// The window's children a reader finds, in reading order, at the start of a game.
struct ExpectedElement {
  const char* name;
  const char* value;  // the text shown; empty for the title and the buttons
  const char* control;
  bool pressable;
};
inline constexpr ExpectedElement kExpectedElements[] = {
    {"DREL", "", "Label1", false},         {"Left reel", "0", "lbl1", false},
    {"Middle reel", "0", "lbl2", false},   {"Right reel", "0", "lbl3", false},
    {"Money", "$ 100", "lblMoney", false}, {"New Game", "", "Command1", true},
    {"Exit", "", "Command2", true},        {"Pull the arm", "", "lblArm", true},
};

}  // namespace drel::xtest
