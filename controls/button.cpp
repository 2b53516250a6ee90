// The bevel button's handlers, mouse capture and painting.
#include "controls/button.h"

#include <algorithm>
#include <utility>

#include "controls/twips.h"

namespace drel {

static_assert(
    [] {
      for (const auto& line : Button::kLines) {
        if (!AxisAligned(line.x1, line.y1, line.x2, line.y2)) return false;
      }
      return true;
    }(),
    "the bevel's lines are vertical or horizontal");

Button::Button(Container container) : container_(std::move(container)) {}

void Button::SetCaption(std::string New_Caption) {
  label1Caption_ = std::move(New_Caption);
  if (container_.repaint) container_.repaint();
  if (container_.propertyChanged) container_.propertyChanged("Caption");
}

void Button::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  if (sizeChanged) sizeChanged(width_, height_);
  UserControl_Resize();
}

void Button::UserControl_Resize() {
  // Each setting that changes the size brings a nested notification; the nesting ends once the
  // size is the fixed one, since an equal setting notifies nothing.
  SetSize(width_, kHeight);
  SetSize(kWidth, height_);
}

void Button::UserControl_ReadProperties(const PropertyBag& PropBag) {
  // Straight into the label: loading tells the container of no change.
  label1Caption_ = PropertyText(PropBag.ReadProperty("Caption", std::string(kDefaultCaption)));
}

void Button::UserControl_WriteProperties(PropertyBag& PropBag) const {
  PropBag.WriteProperty("Caption", label1Caption_, std::string(kDefaultCaption));
}

void Button::SetLines(const LineColors& colors) {
  lines_ = colors;
  if (container_.repaint) container_.repaint();
}

void Button::Label1_MouseDown(MouseButton, int, float, float) {
  SetLines(kSunken);
}

void Button::Label1_MouseUp(MouseButton, int, float, float) {
  SetLines(kRaised);
}

void Button::Label1_Click() {
  if (container_.click) container_.click();
}

bool Button::OverLabel1(MousePoint point, const Density& density) const {
  // The label is wider than the control and cut at its right edge; the strip above it belongs to
  // the control's own surface.
  const int right =
      std::min(density.PixelsX(kLabel1.left + kLabel1.width), density.PixelsX(width_));
  const int bottom =
      std::min(density.PixelsY(kLabel1.top + kLabel1.height), density.PixelsY(height_));
  const PixelRect label{density.PixelsX(kLabel1.left), density.PixelsY(kLabel1.top), right, bottom};
  return label.Contains(point.x, point.y);
}

bool Button::MouseDown(MouseButton button, int shiftState, MousePoint point,
                       const Density& density) {
  if (!OverLabel1(point, density)) return false;
  heldButtons_ |= static_cast<int>(button);
  if (button == MouseButton::Left) leftPressedOnLabel_ = true;
  Label1_MouseDown(button, shiftState, static_cast<float>(point.x), static_cast<float>(point.y));
  return true;
}

bool Button::MouseUp(MouseButton button, int shiftState, MousePoint point, const Density& density) {
  if ((heldButtons_ & static_cast<int>(button)) == 0) return false;
  // One release ends the press of every held button: a release that never comes (taken by a
  // modal box the click opened) cannot keep the mouse.
  const bool clicked =
      button == MouseButton::Left && leftPressedOnLabel_ && OverLabel1(point, density);
  ForgetPress();
  // Release, then click: the bevel has risen before the container hears of the click.
  Label1_MouseUp(button, shiftState, static_cast<float>(point.x), static_cast<float>(point.y));
  if (clicked) Label1_Click();
  return true;
}

void Button::LoseCapture() {
  if (heldButtons_ == 0) return;
  ForgetPress();
  SetLines(kRaised);
}

void Button::ForgetPress() {
  heldButtons_ = 0;
  leftPressedOnLabel_ = false;
}

void Button::Paint(Canvas& canvas, int originX, int originY, const Density& density) const {
  const auto px = [&density](int twips) { return density.PixelsX(twips); };
  const auto py = [&density](int twips) { return density.PixelsY(twips); };
  const PixelRect area{originX, originY, originX + px(width_), originY + py(height_)};
  canvas.FillRect(area, canvas.Resolve(kBackColor));
  for (std::size_t k = 0; k < kLines.size(); ++k) {
    const auto& line = kLines[k];
    canvas.FillRect(PenLine(originX + px(line.x1), originY + py(line.y1), originX + px(line.x2),
                            originY + py(line.y2), 1),
                    canvas.Resolve(lines_[k]));
  }
  const PixelRect label{originX + px(kLabel1.left), originY + py(kLabel1.top),
                        originX + px(kLabel1.left + kLabel1.width),
                        originY + py(kLabel1.top + kLabel1.height)};
  const PixelRect clip{label.left, label.top, std::min(label.right, area.right),
                       std::min(label.bottom, area.bottom)};
  canvas.DrawText(label, clip, label1Caption_, TextFontAt(kLabel1Font, density.Y()),
                  canvas.Resolve(kLabel1Color), Alignment::Center);
}

}  // namespace drel
