// WindowMove: moving the window with the pointer. The window has no title bar, so a press on its
// own surface moves it from the first pixel of motion until that button comes up; a click
// without motion moves nothing. GameForm passes every press, motion and release of the window
// through here before the form; the front end starts the system's move when told to, and puts
// the window where it is told.
#pragma once

#include <optional>

#include "controls/mouse.h"

namespace drel {

// Buttons held down, as the sum of their MouseButton values.
constexpr int ButtonFlag(MouseButton button) {
  return static_cast<int>(button);
}

class WindowMove {
 public:
  // Who moves the window for the press in progress.
  enum class Mover {
    None,
    System,  // the system's move, which may not have taken the pointer yet
    Own,     // followed here: another button, or a left one already up when the move began
  };

  // What the front end does with one motion or release. The window is placed, or a system's move
  // ended, only for input that is the move's own and never the form's.
  struct Outcome {
    bool toForm = true;                       // the form sees the input as well
    std::optional<MousePoint> placeWindowAt;  // the window's new top-left corner on the screen
    bool cancelSystemMove = false;            // a system's move begun late must not outlive it
    friend bool operator==(const Outcome&, const Outcome&) = default;
  };

  // A press reached the window, at this screen point, with the window's top-left corner there.
  // False when it belongs to the own move in progress (another button): the form never sees it.
  // A second press of the moving button shows that its release never came: the move is over.
  bool Press(MouseButton button, MousePoint screen, MousePoint windowOrigin);

  // The form asks to move the window with the press in progress. The system's move is for the
  // left button only, where the system offers one and the button is really still down: not
  // every system ends a move at the release of another button, and one begun after the release
  // would follow the pointer with no button held. Every other press is followed here.
  Mover Begin(bool systemMoveOffered, bool leftButtonDown);

  // The buttons held with a press (ButtonFlag), the pressed one too: the own move whose button is
  // up is over, its release gone elsewhere, as at a motion.
  void ButtonsHeld(int heldButtons);

  // Pointer motion at this screen point, with the buttons held (ButtonFlag).
  Outcome Motion(MousePoint screen, int heldButtons);

  // A release at this screen point. The moving button's ends the move where the pointer is;
  // every other button's is the move's while it lasts.
  Outcome Release(MouseButton button, MousePoint screen);

  // Something else took the mouse (a box, the focus, another window): the own move ends. The
  // system's move goes on, it has the mouse itself.
  void Cancel();

  // The system's move, run to its end inside the call that started it, is over.
  void SystemMoveEnded();

  // The pointer left the window. During the system's move that is the system taking the
  // pointer, so a release told after it is that move's end told late (an X server that runs on a
  // compositor reports every button up as the pointer comes back to one of its windows): the
  // window is where the system put it, and the move is over, not to be cancelled.
  // True when a system's move asked for takes the pointer with its button already up
  // (moveButtonHeld, as the system tells it now): the system began it late, after the button's
  // release, whatever presses came between, and it would follow the pointer with no button held;
  // the front end ends it.
  bool PointerLeft(bool moveButtonHeld = true);

  Mover mover() const { return mover_; }
  // Where the press that may move the window was made, on the screen.
  MousePoint PressPoint() const { return pressScreen_; }

 private:
  MousePoint Follow(MousePoint screen) const;

  Mover mover_ = Mover::None;
  MouseButton button_ = MouseButton::Left;  // of the last press the window saw
  MousePoint pressScreen_;
  MousePoint windowStart_;
  bool systemHasPointer_ = false;  // the system's move took the pointer from the window
  bool systemAsked_ = false;  // a system's move was asked for, not yet seen to take the pointer
};

}  // namespace drel
