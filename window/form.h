// ShapedForm: the main window as a platform-free model. It holds the machine's state in its
// labels' captions, paints itself through a Canvas, routes the mouse among its controls and wires
// the events to the rules, whose operations it supplies on a face of its own that only the rules
// see. A front end only draws, forwards input and supplies FormPlatform.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "controls/button.h"
#include "controls/canvas.h"
#include "controls/mouse.h"
#include "controls/twips.h"
#include "game/operations.h"
#include "window/layout.h"
#include "window/platform.h"
#include "window/region.h"

namespace drel {

// Where the window goes on the screen: centred as a whole rectangle. On an axis where it is
// larger than the screen it moves, as little as it must, so that keep (the knob, in window
// pixels) stays on the screen; a window too large to see whole still plays.
PixelRect PlaceOnScreen(const PixelRect& screen, int width, int height, const PixelRect& keep);

class ShapedForm : private RuleOperations {
 public:
  // Created hidden, with its controls made from the layout and the buttons' captions loaded.
  ShapedForm(FormPlatform& platform, RandomValues random);

  // The rest of start-up: Form_Load, centring, showing, the focus on Command1.
  void Start();

  // What a display shows; setting it shows the new text at once, as a spin's writes do.
  std::string Text(Display display) const { return ReadText(display); }
  void SetText(Display display, std::string_view text) { WriteText(display, text); }

  // Mouse input in device pixels from the window's top-left corner.
  void MouseDown(MouseButton button, int shiftState, MousePoint point);
  void MouseUp(MouseButton button, int shiftState, MousePoint point);
  void MouseMove(MousePoint point);
  // The platform took the mouse away (a modal box, a grab, the focus): every press in progress
  // ends, so no later press goes to a control that missed its release.
  void MouseCaptureLost();

  // Runs what a left click on a control runs: the knob's spin, a button's Click; nothing for the
  // other controls. Refused (false) while a message box is open or a button holds the mouse,
  // as the mouse cannot click then either.
  bool Click(std::size_t number);

  void Paint(Canvas& canvas) const;

  // The window's outer size in pixels and its outline, at the density it was laid out for.
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  const drel::Density& LayoutDensity() const { return density_; }

  // Which control a point belongs to: its number in the stacking order (1 front-most), 0 for
  // the window's own surface, nothing outside the outline.
  std::optional<std::size_t> HitTest(MousePoint point) const;
  PixelRect ControlRect(std::size_t number) const;
  std::string Caption(std::size_t number) const;
  const Button& Command1() const { return command1_; }
  const Button& Command2() const { return command2_; }
  std::string_view FocusedControl() const { return focused_; }

 private:
  // The rules' operations on the labels and the window.
  std::string ReadText(Display display) const override;
  void WriteText(Display display, std::string_view text) override;
  float RandomValue() override { return random_(); }
  // A modal box takes the mouse: every press in progress ends and the arrow shows.
  int MessageBox(std::string_view text, int flags, std::string_view title) override;
  void EndProgram() override { platform_.EndProgram(); }
  void ShowMainWindow() override { platform_.ShowWindow(); }

  // The handlers of the window's own events.
  void Form_Load();
  void Form_MouseDown(MouseButton button, int shiftState, float x, float y);

  Button* ButtonAt(std::size_t number);
  const Button* ButtonAt(std::size_t number) const;
  Button& CapturingButton();  // while capturedButton_ names one
  void ShowCursor(Cursor cursor);
  MousePoint ToButton(std::size_t number, MousePoint point) const;
  void PaintControl(Canvas& canvas, std::size_t number) const;
  void PaintLabel(Canvas& canvas, const ControlDesign& design, const PixelRect& rect,
                  const std::string& caption) const;

  FormPlatform& platform_;
  RandomValues random_;
  drel::Density density_;
  int pixelWidth_;
  int pixelHeight_;
  std::array<PixelRect, kControls.size()> rects_;  // by number - 1, laid out once
  std::array<std::string, kControls.size()> captions_;
  Button command1_;
  Button command2_;
  Region outline_;
  std::size_t capturedButton_ = 0;  // number of the button holding the mouse, or 0
  bool armPressed_ = false;         // a left press on lblArm awaits its release
  std::string_view focused_;
  Cursor cursor_ = Cursor::Arrow;  // as last set on the platform
  int openBoxes_ = 0;              // message boxes shown and not yet answered
};

}  // namespace drel
