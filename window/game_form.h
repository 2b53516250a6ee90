// GameForm: the form as a front end holds it, and all a front end may call of it. It is made
// with the front end's FormPlatform and a random source, paints through the front end's Canvas
// and takes the window's input; the rest of the form's face (its controls, texts and focus, as
// the rules, assistive technology and the tests see them) stays out of the front ends' reach.
#pragma once

#include <memory>
#include <optional>

#include "controls/canvas.h"
#include "controls/keyboard.h"
#include "controls/mouse.h"
#include "window/accessibility.h"
#include "window/platform.h"
#include "window/window_move.h"

namespace drel {

class ShapedForm;

class GameForm {
 public:
  // Created hidden, laid out at the platform's density.
  GameForm(FormPlatform& platform, RandomValues random);
  ~GameForm();
  GameForm(const GameForm&) = delete;
  GameForm& operator=(const GameForm&) = delete;

  // Start-up: loads, cuts the window to its outline, centres it on the screen and shows it.
  void Start();

  // The window's size in device pixels, at the density it was laid out for.
  int PixelWidth() const;
  int PixelHeight() const;
  // The density the window is laid out at, as read from the platform once.
  const Density& LayoutDensity() const;
  void Paint(Canvas& canvas) const;

  // The window's mouse, in device pixels from its top-left corner (point) and on the screen
  // (screen). The window's move has its say on each first; the form sees the rest.
  // A press, with the window's top-left corner on the screen and the buttons held with it
  // (ButtonFlag), the pressed one too. False when the move in progress took it (another button
  // while the window follows the pointer): the form never saw it. A button the window holds
  // that is up now let go unheard: its press, or its move, is over.
  bool MouseDown(MouseButton button, int shiftState, MousePoint point, MousePoint screen,
                 MousePoint windowOrigin, int heldButtons);
  // A release, and motion with the buttons held (ButtonFlag): what the front end does besides,
  // where the window goes.
  WindowMove::Outcome MouseUp(MouseButton button, int shiftState, MousePoint point,
                              MousePoint screen);
  WindowMove::Outcome MouseMove(MousePoint point, MousePoint screen, int heldButtons);
  // Where the pointer is, told where the window heard of no motion (a box has just closed).
  void PointerAt(MousePoint point);
  // The platform took the mouse away (a modal box, a grab, the focus): every press ends, and
  // the window's own move with them.
  void MouseCaptureLost();
  // The window's move, for the front end's part in it: the system's move when the form asks for
  // one (FormPlatform::StartSystemMove), and the pointer leaving the window.
  WindowMove& Move() { return move_; }
  // A key pressed while the window has the keyboard: false when it did nothing, and the
  // toolkit may pass it on.
  bool KeyDown(Key key, int shiftState, bool repeated = false);

  // Where the platform shows a box of the rules' (these flags, this size in device pixels), on
  // a screen of this area with the window's top-left corner at windowCorner: the top prize's
  // box leaves the reels in sight. Nothing for a question, which goes where the platform puts
  // its dialogs.
  std::optional<MousePoint> BoxCorner(int flags, MousePoint windowCorner, int boxWidth,
                                      int boxHeight, const PixelRect& screen) const;

  // What assistive technology reads and does.
  AccessibleForm Accessibility();

 private:
  std::unique_ptr<ShapedForm> form_;
  WindowMove move_;
};

// The shipped program's random values: fresh entropy once, then one sequence.
RandomValues SeededRandomValues();

}  // namespace drel
