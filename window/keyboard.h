// Which keys the main window answers and what each runs: the controls that take the keyboard
// focus, in Tab order, and each desktop's shortcuts for the two commands.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "controls/keyboard.h"
#include "window/layout.h"

namespace drel {

// Whose shortcuts a front end follows.
enum class KeyConvention { Linux, Windows };

// A control that takes the keyboard focus, and where its focus mark lies: a ring inset these
// many twips from its left, top, right and bottom edges.
struct Focusable {
  std::string_view control;
  int insetLeft, insetTop, insetRight, insetBottom;
};

// Tab goes forward through these, Shift+Tab back, each round the end to the other; the first
// holds the focus when the window first shows. The buttons' mark lies inside their bevel; the
// knob's is a square about the middle of the outline's round knob (3555, 435 to 3975, 855),
// well inside it, since lblArm reaches past the round on the right and at the top.
inline constexpr std::array<Focusable, 3> kFocusOrder = {{
    {"Command1", 45, 45, 45, 45},
    {"Command2", 45, 45, 45, 45},
    {"lblArm", 115, 115, 130, 100},
}};
static_assert(
    [] {
      for (const Focusable& f : kFocusOrder) {
        if (FindControl(f.control) == 0) return false;
      }
      return true;
    }(),
    "every control in the focus order is a control of the layout");

// The focus mark's colour: the buttons' caption green, plain on the panel and the wood.
inline constexpr OleColor kFocusMarkColor = kGreen;

// A control's place in kFocusOrder, or nothing for one that never takes the focus.
constexpr const Focusable* FocusableOf(std::size_t number) {
  for (const Focusable& f : kFocusOrder) {
    if (FindControl(f.control) == number) return &f;
  }
  return nullptr;
}

struct Shortcut {
  KeyConvention desktop;
  Key key;
  int shiftState;  // exactly these modifiers
  std::string_view control;
};

// Each runs what a click on its control runs, wherever the focus is. The Windows quit is the
// system's own Alt+F4.
// clang-format off
inline constexpr std::array<Shortcut, 3> kShortcuts = {{
    {KeyConvention::Linux, Key::N, shift::kCtrl, "Command1"},
    {KeyConvention::Linux, Key::Q, shift::kCtrl, "Command2"},
    {KeyConvention::Windows, Key::F2, 0, "Command1"},
}};
// clang-format on

enum class KeyEffect {
  None,           // the key means nothing here
  FocusNext,      // Tab
  FocusPrevious,  // Shift+Tab
  ShowMark,       // an arrow: only shows where the focus is
  ClickFocused,   // Space or Enter: what a left click on the focused control runs
  ClickControl,   // a shortcut: what a left click on `control` runs
};

struct KeyCommand {
  KeyEffect effect = KeyEffect::None;
  std::size_t control = 0;  // for ClickControl, its number in the layout
  friend bool operator==(const KeyCommand&, const KeyCommand&) = default;
};

// What a key press means, before anything is asked of the window's state. A held key's
// repeats move the focus on, but run no command twice.
KeyCommand CommandFor(Key key, int shiftState, bool repeated, KeyConvention desktop);

// Whether the effect is one of the keys that show the focus mark from then on.
constexpr bool ShowsFocusMark(KeyEffect effect) {
  return effect == KeyEffect::FocusNext || effect == KeyEffect::FocusPrevious ||
         effect == KeyEffect::ShowMark || effect == KeyEffect::ClickFocused;
}

// The control after (or before) `number` in the focus order; the first for a control not in it.
std::size_t NextInFocusOrder(std::size_t number, bool backwards);

}  // namespace drel
