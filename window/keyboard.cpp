// The meaning of a key press.
#include "window/keyboard.h"

namespace drel {

KeyCommand CommandFor(Key key, int shiftState, bool repeated, KeyConvention desktop) {
  // Shortcuts come before the Ctrl and Alt test, which would otherwise drop Ctrl+N. Modifiers must
  // match exactly: Ctrl+Shift+N misses here and is dropped there.
  for (const Shortcut& s : kShortcuts) {
    if (s.desktop == desktop && s.key == key && s.shiftState == shiftState) {
      if (repeated) return {};
      return {KeyEffect::ClickControl, FindControl(s.control)};
    }
  }
  // Ctrl and Alt make every other key someone else's (the desktop's, a menu's).
  if ((shiftState & (shift::kCtrl | shift::kAlt)) != 0) return {};
  switch (key) {
    case Key::Tab:
      return {(shiftState & shift::kShift) != 0 ? KeyEffect::FocusPrevious : KeyEffect::FocusNext};
    case Key::Space:
    case Key::Enter:
      if (repeated) return {};
      return {KeyEffect::ClickFocused};
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
      return {KeyEffect::ShowMark};
    default:
      return {};
  }
}

std::size_t NextInFocusOrder(std::size_t number, bool backwards) {
  const std::size_t count = kFocusOrder.size();
  for (std::size_t k = 0; k < count; ++k) {
    if (FindControl(kFocusOrder[k].control) != number) continue;
    // Adding count first keeps the unsigned index from wrapping below zero: with three controls,
    // back from 0 gives (0 + 3 - 1) % 3 = 2, and forward from 2 gives 0.
    const std::size_t next = backwards ? (k + count - 1) % count : (k + 1) % count;
    return FindControl(kFocusOrder[next].control);
  }
  // A number outside the order, 0 included, gets the first control in either direction.
  return FindControl(kFocusOrder.front().control);
}

}  // namespace drel
