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
#include "controls/keyboard.h"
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
  // The mouse buttons held now (as MouseButton bits), as a press or motion tells them: a press a
  // button holds ends, clicking nothing, once every button it holds is up, since their releases
  // went elsewhere (another program's grab took them).
  void ButtonsHeld(int heldButtons);

  // A key pressed while the window has the keyboard; repeated for a held key's repeats. Tab and
  // Shift+Tab move the focus, Space and Enter run what a click on the focused control runs, the
  // desktop's shortcuts run the commands. False when the key did nothing: every key does
  // nothing while a box is open or a button holds the mouse.
  bool KeyDown(Key key, int shiftState, bool repeated = false);
  // Whether the window takes a click or a key now: no box is open and no button holds the mouse.
  bool TakesInput() const { return openBoxes_ == 0 && capturedButton_ == 0; }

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
  // The control holding the keyboard focus: its number and name; 0 and empty before Start.
  std::size_t Focused() const { return focused_; }
  std::string_view FocusedControl() const;
  // Whether the focus mark shows: from the first Tab, arrow, Space or Enter on, never before.
  bool FocusMarkShown() const { return focusMarkShown_; }
  // The three reels from the left one's top-left corner to the right one's bottom-right.
  PixelRect ReelsSpan() const;
  // Where a focusable control's mark is drawn.
  PixelRect FocusRing(std::size_t number) const;
  // What a reader was last told of the game: the last spin's result, "4 4 4, won 130, money
  // 230" ("2 7 5, money 100" when it won nothing), or the new game begun since, "New game, 0 0
  // 0, money 100"; empty before either.
  const std::string& LastResult() const { return lastResult_; }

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

  // A spin, from the mouse, a key or assistive technology, and the news of its result.
  void Spin();
  // New Game's question, and the news of the game begun when it is answered Yes.
  void NewGame();
  std::string Reels() const;  // the three reels as a reader hears them: "4 4 4"
  void Announce(std::string text);
  void MoveFocus(std::size_t number);
  void ShowFocusMark();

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
  std::size_t focused_ = 0;         // the control holding the keyboard focus
  bool focusMarkShown_ = false;
  std::string lastResult_;
  Cursor cursor_ = Cursor::Arrow;  // as last set on the platform
  int openBoxes_ = 0;              // message boxes shown and not yet answered
  int lastAnswer_ = 0;             // the button that closed the last box
};

}  // namespace drel
