// GameForm: the form as a front end holds it, and all a front end may call of it. It is made
// with the front end's FormPlatform and a random source, paints through the front end's Canvas
// and takes the window's input; the rest of the form's face (its controls, texts and focus, as
// the rules, assistive technology and the tests see them) stays out of the front ends' reach.
#pragma once

#include <memory>

#include "controls/canvas.h"
#include "controls/keyboard.h"
#include "controls/mouse.h"
#include "window/accessibility.h"
#include "window/platform.h"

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
  void Paint(Canvas& canvas) const;

  // Mouse input in device pixels from the window's top-left corner, after WindowMove has had
  // its say on each.
  void MouseDown(MouseButton button, int shiftState, MousePoint point);
  void MouseUp(MouseButton button, int shiftState, MousePoint point);
  void MouseMove(MousePoint point);
  // The platform took the mouse away (a modal box, a grab, the focus): every press ends.
  void MouseCaptureLost();
  // A key pressed while the window has the keyboard: false when it did nothing, and the
  // toolkit may pass it on.
  bool KeyDown(Key key, int shiftState, bool repeated = false);

  // What assistive technology reads and does.
  AccessibleForm Accessibility();

 private:
  std::unique_ptr<ShapedForm> form_;
};

// The shipped program's random values: fresh entropy once, then one sequence.
RandomValues SeededRandomValues();

}  // namespace drel
