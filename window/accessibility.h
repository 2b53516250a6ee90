// What assistive technology reads of the main window and what it can do there. The elements a
// player needs, in reading order, each derived on request from the layout and the labels'
// captions, so the view never holds a copy of the game's state. A front end adapts this to its
// platform's accessibility interface and adds the window's place on the screen.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "controls/canvas.h"
#include "controls/mouse.h"
#include "game/operations.h"

namespace drel {

class ShapedForm;

// Notification: the result of the last spin, shown once there is one, for a reader to speak.
enum class AccessibleRole { Window, Label, ReadOnlyText, PushButton, Notification };

struct AccessibleElement {
  AccessibleRole role = AccessibleRole::Window;
  std::string name;
  std::string value;        // what a reel or the money reads as shown ("$ 100"); empty for others
  std::string_view action;  // the name of the one action, empty where there is none
  PixelRect bounds;         // device pixels from the window's top-left corner
  bool focusable = false;   // takes the keyboard focus
  bool focused = false;     // holds it
  bool shown = true;        // false for the result before the first spin
  bool available = true;    // false while the window takes no input: a box is open
  friend bool operator==(const AccessibleElement&, const AccessibleElement&) = default;
};

inline constexpr std::string_view kPressAction = "Press";

// How each child is presented; the caption is the name where no name is given.
struct AccessibleChildDesign {
  std::string_view control;  // its control in the layout
  AccessibleRole role;
  std::string_view name;
  std::string_view sign = {};  // a label shown in front of the text, read with it
};

// The children in reading order that show a control: the title, the three reels, the money,
// New Game, Exit and the knob. The last spin's result follows them.
// clang-format off
inline constexpr auto kAccessibleChildren = std::to_array<AccessibleChildDesign>({
    {"Label1", AccessibleRole::Label, {}},
    {"lbl1", AccessibleRole::ReadOnlyText, "Left reel"},
    {"lbl2", AccessibleRole::ReadOnlyText, "Middle reel"},
    {"lbl3", AccessibleRole::ReadOnlyText, "Right reel"},
    {"lblMoney", AccessibleRole::ReadOnlyText, "Money", "Label8"},
    {"Command1", AccessibleRole::PushButton, {}},
    {"Command2", AccessibleRole::PushButton, {}},
    {"lblArm", AccessibleRole::PushButton, "Pull the arm"},
});
// clang-format on

class AccessibleForm {
 public:
  explicit AccessibleForm(ShapedForm& form) : form_(form) {}

  // The title, the three reels, the money, New Game, Exit, the knob and the last result.
  static constexpr std::size_t kResultChild = kAccessibleChildren.size();
  static constexpr std::size_t kChildCount = kResultChild + 1;

  AccessibleElement Window() const;
  // A child by its place in the reading order, from 0; nothing past the last.
  std::optional<AccessibleElement> Child(std::size_t index) const;
  // Runs what a click on the child runs, as the mouse would; false if it has no action, is
  // unknown, or the window takes no click now (a question is open).
  bool DoAction(std::size_t index);
  // Whether DoAction would run now: the child has an action and the window takes a click. A
  // front end that runs the action later answers its caller from this.
  bool CanAct(std::size_t index) const;
  // The child holding the keyboard focus; kChildCount before the window first shows.
  std::size_t FocusedChild() const;
  // Whether a point of the window lies on the machine, inside its outline.
  bool Contains(MousePoint point) const;
  // The child under a point of the window, if any.
  std::optional<std::size_t> ChildAt(MousePoint point) const;
  // The child that shows a display's text.
  static std::size_t ChildOf(Display display);
  // What a child reads while its control shows this caption: the caption, after its sign.
  std::string ValueShowing(std::size_t index, std::string_view caption) const;

 private:
  ShapedForm& form_;
};

}  // namespace drel
