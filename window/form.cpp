// The main window's start-up, state, painting and mouse routing.
#include "window/form.h"

#include <algorithm>
#include <utility>

#include "controls/focus_mark.h"
#include "controls/twips.h"
#include "game/rules.h"
#include "window/keyboard.h"
#include "window/outline.h"

namespace drel {
namespace {

// The controls the window's code names, numbered from the layout.
constexpr std::size_t kCommand2 = ControlNumber("Command2");
constexpr std::size_t kCommand1 = ControlNumber("Command1");
constexpr std::size_t kLblArm = ControlNumber("lblArm");

constexpr std::size_t NumberOf(Display display) {
  return FindControl(ControlShowing(display));
}

const ControlDesign& Design(std::size_t number) {
  return kControls[number - 1];
}

static_assert(
    [] {
      for (const ControlDesign& c : kControls) {
        if (c.kind == Kind::Line && !AxisAligned(c.x1, c.y1, c.x2, c.y2)) return false;
      }
      return true;
    }(),
    "the window's lines are vertical or horizontal");

bool TakesMouse(Kind kind) {
  return kind == Kind::BevelButton || kind == Kind::Label || kind == Kind::Picture;
}

// The screen's density, asked for once: the platform may report a setting it could not use.
Density DensityOf(const TwipsPerPixel& screen) {
  return {screen.x, screen.y};
}

// Each control's pixels at a density: a picture at its size there, a line as its pen covers it.
std::array<PixelRect, kControls.size()> LayOut(const Density& density) {
  std::array<PixelRect, kControls.size()> rects;
  for (std::size_t k = 0; k < kControls.size(); ++k) {
    const ControlDesign& d = kControls[k];
    const int left = density.PixelsX(d.left);
    const int top = density.PixelsY(d.top);
    switch (d.kind) {
      case Kind::Picture: {
        const PictureSize size = PictureSizeAt(d.picture, density);
        rects[k] = {left, top, left + size.width, top + size.height};
        break;
      }
      case Kind::Line:
        rects[k] = PenLine(density.PixelsX(d.x1), density.PixelsY(d.y1), density.PixelsX(d.x2),
                           density.PixelsY(d.y2), d.lineWidth);
        break;
      default:
        rects[k] = {left, top, left + density.PixelsX(d.width), top + density.PixelsY(d.height)};
        break;
    }
  }
  return rects;
}

PixelRect Inset(const PixelRect& r, int by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// The sunken edge Windows draws for a fixed single border in the 3-D look: a shadow/highlight
// ring outside a dark-shadow/light ring. The bottom and right strips own the corners they share.
void PaintSunkenEdge(Canvas& canvas, const PixelRect& r) {
  const auto ring = [&canvas](const PixelRect& o, OleColor topLeft, OleColor bottomRight) {
    canvas.FillRect({o.left, o.top, o.right - 1, o.top + 1}, canvas.Resolve(topLeft));
    canvas.FillRect({o.left, o.top, o.left + 1, o.bottom - 1}, canvas.Resolve(topLeft));
    canvas.FillRect({o.left, o.bottom - 1, o.right, o.bottom}, canvas.Resolve(bottomRight));
    canvas.FillRect({o.right - 1, o.top, o.right, o.bottom}, canvas.Resolve(bottomRight));
  };
  ring(r, syscolor::kButtonShadow, syscolor::kButtonHighlight);
  ring(Inset(r, 1), syscolor::k3dDarkShadow, syscolor::k3dLight);
}

// One axis of PlaceOnScreen: the window's start on the screen.
int PlaceOnAxis(int screenStart, int screenLength, int length, int keepStart, int keepEnd) {
  const int centred = screenStart + (screenLength - length) / 2;
  if (length <= screenLength) return centred;
  const int nearEdge = screenStart - keepStart;              // the kept part at the near edge
  const int farEdge = screenStart + screenLength - keepEnd;  // the kept part at the far edge
  return std::clamp(centred, nearEdge, std::max(nearEdge, farEdge));
}

}  // namespace

PixelRect PlaceOnScreen(const PixelRect& screen, int width, int height, const PixelRect& keep) {
  const int x = PlaceOnAxis(screen.left, screen.Width(), width, keep.left, keep.right);
  const int y = PlaceOnAxis(screen.top, screen.Height(), height, keep.top, keep.bottom);
  return {x, y, x + width, y + height};
}

ShapedForm::ShapedForm(FormPlatform& platform, RandomValues random)
    : platform_(platform),
      random_(std::move(random)),
      density_(DensityOf(platform.ScreenTwipsPerPixel())),
      pixelWidth_(density_.PixelsX(kForm.width)),
      pixelHeight_(density_.PixelsY(kForm.height)),
      rects_(LayOut(density_)),
      command1_(
          Button::Container{[this] { NewGame(); }, nullptr, [this] { platform_.RepaintNow(); }}),
      command2_(Button::Container{[this] { Command2_Click(*this); }, nullptr,
                                  [this] { platform_.RepaintNow(); }}) {
  for (std::size_t k = 0; k < kControls.size(); ++k)
    captions_[k] = std::string(kControls[k].caption);
  command1_.UserControl_ReadProperties(Command1Record().properties);
  command2_.UserControl_ReadProperties(Command2Record().properties);
}

void ShapedForm::Start() {
  Form_Load();
  // Centred as a whole rectangle, not by the silhouette.
  platform_.PlaceWindow(
      PlaceOnScreen(platform_.ScreenRect(), pixelWidth_, pixelHeight_, ControlRect(kLblArm)));
  platform_.ShowWindow();
  focused_ = FindControl(kFocusOrder.front().control);
}

void ShapedForm::Form_Load() {
  const MachineOutline shapes = ComputeMachineOutline(density_.X(), density_.Y());
  PortableRegionApi regions;
  outline_ = BuildMachineRegion(regions, shapes);  // the same pixels, for routing the mouse
  platform_.SetWindowRegion(shapes);
}

void ShapedForm::Form_MouseDown(MouseButton, int, float, float) {
  platform_.StartSystemMove();
}

std::string ShapedForm::ReadText(Display display) const {
  return captions_[NumberOf(display) - 1];
}

void ShapedForm::WriteText(Display display, std::string_view text) {
  std::string& caption = captions_[NumberOf(display) - 1];
  const std::string previous = std::exchange(caption, std::string(text));
  platform_.RepaintNow();
  platform_.TextChanged(display, previous);
}

bool ShapedForm::Click(std::size_t number) {
  if (!TakesInput()) return false;
  if (number == kLblArm) {
    Spin();
    return true;
  }
  Button* button = ButtonAt(number);
  if (button == nullptr) return false;
  button->Click();
  return true;
}

void ShapedForm::Spin() {
  const double before = ParseMoney(ReadText(Display::lblMoney));
  lblArm_Click(*this);
  const double won = ParseMoney(ReadText(Display::lblMoney)) - before;
  // The win as well as the sum: a listener need not remember the sum before.
  Announce(Reels() + (won > 0 ? ", won " + FormatMoney(won) : std::string()) + ", money " +
           ReadText(Display::lblMoney));
}

void ShapedForm::NewGame() {
  lastAnswer_ = 0;
  Command1_Click(*this);
  if (lastAnswer_ == mb::kIdYes)
    Announce("New game, " + Reels() + ", money " + ReadText(Display::lblMoney));
}

std::string ShapedForm::Reels() const {
  return ReadText(Display::lbl1) + " " + ReadText(Display::lbl2) + " " + ReadText(Display::lbl3);
}

void ShapedForm::Announce(std::string text) {
  lastResult_ = std::move(text);
  platform_.AnnounceResult(lastResult_);
}

bool ShapedForm::KeyDown(Key key, int shiftState, bool repeated) {
  if (!TakesInput() || focused_ == 0) return false;
  const KeyCommand command = CommandFor(key, shiftState, repeated, platform_.Keys());
  if (ShowsFocusMark(command.effect)) ShowFocusMark();
  switch (command.effect) {
    case KeyEffect::None:
      return false;
    case KeyEffect::FocusNext:
    case KeyEffect::FocusPrevious:
      MoveFocus(NextInFocusOrder(focused_, command.effect == KeyEffect::FocusPrevious));
      return true;
    case KeyEffect::ShowMark:
      return true;
    case KeyEffect::ClickFocused:
      return Click(focused_);
    case KeyEffect::ClickControl:
      return Click(command.control);
  }
  return false;
}

void ShapedForm::ShowFocusMark() {
  if (focusMarkShown_) return;
  focusMarkShown_ = true;
  platform_.RepaintNow();
}

void ShapedForm::MoveFocus(std::size_t number) {
  if (number == focused_) return;
  focused_ = number;
  platform_.RepaintNow();
  platform_.FocusMoved();
}

std::string_view ShapedForm::FocusedControl() const {
  return focused_ == 0 ? std::string_view() : Design(focused_).name;
}

PixelRect ShapedForm::ReelsSpan() const {
  const PixelRect left = ControlRect(FindControl("lbl1"));
  const PixelRect right = ControlRect(FindControl("lbl3"));
  return {left.left, left.top, right.right, right.bottom};
}

PixelRect ShapedForm::FocusRing(std::size_t number) const {
  const Focusable* focusable = FocusableOf(number);
  const PixelRect r = ControlRect(number);
  if (focusable == nullptr) return r;
  return {r.left + density_.PixelsX(focusable->insetLeft),
          r.top + density_.PixelsY(focusable->insetTop),
          r.right - density_.PixelsX(focusable->insetRight),
          r.bottom - density_.PixelsY(focusable->insetBottom)};
}

std::string ShapedForm::Caption(std::size_t number) const {
  if (number == kCommand1) return command1_.Caption();
  if (number == kCommand2) return command2_.Caption();
  return captions_[number - 1];
}

PixelRect ShapedForm::ControlRect(std::size_t number) const {
  return rects_[number - 1];
}

std::optional<std::size_t> ShapedForm::HitTest(MousePoint point) const {
  if (!outline_.Contains(point.x, point.y)) return std::nullopt;
  for (std::size_t number = 1; number <= kControls.size(); ++number) {
    if (TakesMouse(Design(number).kind) && ControlRect(number).Contains(point.x, point.y)) {
      return number;
    }
  }
  return 0;
}

Button* ShapedForm::ButtonAt(std::size_t number) {
  return const_cast<Button*>(static_cast<const ShapedForm*>(this)->ButtonAt(number));
}

const Button* ShapedForm::ButtonAt(std::size_t number) const {
  if (number == kCommand1) return &command1_;
  if (number == kCommand2) return &command2_;
  return nullptr;
}

Button& ShapedForm::CapturingButton() {
  return capturedButton_ == kCommand1 ? command1_ : command2_;
}

MousePoint ShapedForm::ToButton(std::size_t number, MousePoint point) const {
  const PixelRect r = ControlRect(number);
  return {point.x - r.left, point.y - r.top};
}

void ShapedForm::MouseDown(MouseButton button, int shiftState, MousePoint point) {
  if (capturedButton_ != 0) {
    if ((CapturingButton().HeldButtons() & static_cast<int>(button)) == 0) {
      // A further press while a button holds the mouse goes to that button.
      CapturingButton().MouseDown(button, shiftState, ToButton(capturedButton_, point), density_);
      return;
    }
    // A second press of a button it holds: that button's release never reached the window (a
    // grab of another program's took it), so the press it held is over and this one is new.
    MouseCaptureLost();
  }
  // A second left press means the release of the first never reached the window.
  if (button == MouseButton::Left) armPressed_ = false;
  const auto hit = HitTest(point);
  if (!hit) return;
  if (Button* target = ButtonAt(*hit)) {
    if (target->MouseDown(button, shiftState, ToButton(*hit, point), density_)) {
      capturedButton_ = *hit;
    }
    return;
  }
  if (*hit == kLblArm && button == MouseButton::Left) armPressed_ = true;
  if (*hit == 0) {
    // The system's move takes the mouse, and with it every release of the presses before.
    MouseCaptureLost();
    Form_MouseDown(button, shiftState, static_cast<float>(point.x), static_cast<float>(point.y));
  }
}

void ShapedForm::MouseUp(MouseButton button, int shiftState, MousePoint point) {
  // Any release ends every press in progress; the capture ends before the release runs, since
  // its click may open a modal box.
  const bool armClicked = armPressed_ && button == MouseButton::Left && capturedButton_ == 0 &&
                          HitTest(point) == kLblArm;
  armPressed_ = false;
  if (capturedButton_ != 0) {
    Button& target = CapturingButton();
    const MousePoint local = ToButton(capturedButton_, point);
    capturedButton_ = 0;
    // A release of a button it never saw pressed ends its press all the same.
    if (!target.MouseUp(button, shiftState, local, density_)) target.LoseCapture();
    return;
  }
  if (armClicked) Spin();
}

void ShapedForm::MouseMove(MousePoint point) {
  ShowCursor(HitTest(point) == kLblArm ? Cursor::Hand : Cursor::Arrow);
}

void ShapedForm::ButtonsHeld(int heldButtons) {
  if (capturedButton_ != 0 && (CapturingButton().HeldButtons() & heldButtons) == 0) {
    MouseCaptureLost();
  }
}

void ShapedForm::MouseCaptureLost() {
  armPressed_ = false;
  if (capturedButton_ == 0) return;
  Button& target = CapturingButton();
  capturedButton_ = 0;
  target.LoseCapture();
}

int ShapedForm::MessageBox(std::string_view text, int flags, std::string_view title) {
  MouseCaptureLost();
  // The window takes no input while the box is open, so no motion would reset a hand.
  ShowCursor(Cursor::Arrow);
  ++openBoxes_;
  lastAnswer_ = platform_.MessageBox(text, flags, title);
  --openBoxes_;
  return lastAnswer_;
}

void ShapedForm::ShowCursor(Cursor cursor) {
  // Pointer motion is frequent; the platform hears only of a change.
  if (cursor == cursor_) return;
  cursor_ = cursor;
  platform_.SetCursor(cursor);
}

void ShapedForm::Paint(Canvas& canvas) const {
  const PixelRect window{0, 0, pixelWidth_, pixelHeight_};
  canvas.FillRect(window, canvas.Resolve(kForm.backColor));
  const PictureSize wood = PictureSizeAt(Picture::Wood, density_);
  canvas.DrawPicture(Picture::Wood, {0, 0, wood.width, wood.height}, window);
  // Back to front; the buttons' own surfaces come last.
  for (std::size_t number = kControls.size(); number >= 1; --number) {
    PaintControl(canvas, number);
  }
  // The buttons are child windows, above everything painted on the window's surface.
  for (std::size_t number : {kCommand1, kCommand2}) {
    const PixelRect r = ControlRect(number);
    ButtonAt(number)->Paint(canvas, r.left, r.top, density_);
  }
  if (focusMarkShown_ && focused_ != 0) {
    PaintFocusRect(canvas, FocusRing(focused_), canvas.Resolve(kFocusMarkColor));
  }
}

void ShapedForm::PaintControl(Canvas& canvas, std::size_t number) const {
  const ControlDesign& d = Design(number);
  const PixelRect rect = ControlRect(number);
  switch (d.kind) {
    case Kind::Label:
      PaintLabel(canvas, d, rect, captions_[number - 1]);
      break;
    case Kind::Picture:
      canvas.DrawPicture(d.picture, rect, rect);
      break;
    case Kind::FilledRect:
      canvas.FillRect(rect, canvas.Resolve(d.lineColor));
      break;
    case Kind::Line:
      canvas.FillRect(rect, canvas.Resolve(d.lineColor));
      break;
    case Kind::BevelButton:
      break;
  }
}

void ShapedForm::PaintLabel(Canvas& canvas, const ControlDesign& d, const PixelRect& rect,
                            const std::string& caption) const {
  if (d.font.face.empty()) return;  // lblArm: a hotspot that draws nothing
  if (d.opaque) canvas.FillRect(rect, canvas.Resolve(d.backColor));
  PixelRect textArea = rect;
  if (d.border == Border::FixedSingle3d) {
    PaintSunkenEdge(canvas, rect);
    textArea = Inset(rect, 2);
  }
  canvas.DrawText(textArea, textArea, caption, TextFontAt(d.font, density_.Y()),
                  canvas.Resolve(d.foreColor), d.alignment);
}

}  // namespace drel
