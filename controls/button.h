// Button: the bevel push button. A panel with a centred caption and a four-line bevel that sinks
// while a mouse button is held on the caption; raises Click on a click of the caption.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "controls/canvas.h"
#include "controls/color.h"
#include "controls/mouse.h"
#include "controls/property_bag.h"
#include "controls/twips.h"

namespace drel {

inline constexpr std::string_view kButtonClassId = "Drel.Button";

class Button {
 public:
  // Design values, in twips from the control's top-left corner.
  static constexpr int kWidth = 1095;
  static constexpr int kHeight = 495;
  static constexpr OleColor kBackColor = 0x00043060;
  struct LineDesign {
    int x1, y1, x2, y2;
  };
  static constexpr std::array<LineDesign, 4> kLines = {{
      {0, 0, 0, 480},        // Line1, left
      {0, 0, 1080, 0},       // Line2, top
      {1080, 0, 1080, 480},  // Line3, right
      {0, 480, 1080, 480},   // Line4, bottom
  }};
  struct LabelDesign {
    int left, top, width, height;
  };
  static constexpr LabelDesign kLabel1 = {0, 120, 1215, 375};
  static constexpr OleColor kLabel1Color = 0x0000FF00;
  static constexpr Font kLabel1Font = {"Arial", 8.25, 700};
  static constexpr std::string_view kDefaultCaption = "Button";
  using LineColors = std::array<OleColor, 4>;
  static constexpr LineColors kRaised = {syscolor::kCaptionText, syscolor::kCaptionText,
                                         syscolor::kButtonShadow, syscolor::kButtonShadow};
  static constexpr LineColors kSunken = {syscolor::kButtonShadow, syscolor::kButtonShadow,
                                         syscolor::kCaptionText, syscolor::kCaptionText};

  // What the container hears from the control.
  struct Container {
    std::function<void()> click;
    std::function<void(std::string_view property)> propertyChanged;
    std::function<void()> repaint;  // a line colour or the text changed
  };

  explicit Button(Container container = {});

  std::string Caption() const { return label1Caption_; }
  void SetCaption(std::string New_Caption);

  const LineColors& Lines() const { return lines_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The platform's size setting: a change notifies UserControl_Resize, an equal size does not.
  void SetSize(int width, int height);
  // Called after each effective size change, for a container that follows the size.
  std::function<void(int width, int height)> sizeChanged;

  // Mouse input in pixels relative to the control's top-left corner, at the density the control
  // is laid out at. Returns whether the control took the event.
  bool MouseDown(MouseButton button, int shiftState, MousePoint point, const Density& density);
  bool MouseUp(MouseButton button, int shiftState, MousePoint point, const Density& density);
  // Whether a press on the caption holds the mouse until a release.
  bool HasCapture() const { return heldButtons_ != 0; }
  // The mouse buttons held since a press on the caption, as MouseButton bits.
  int HeldButtons() const { return heldButtons_; }
  // The container lost the mouse (a modal box, a grab, the focus elsewhere): the press ends as a
  // release would end it, with the bevel raised, but clicks nothing.
  void LoseCapture();

  // Paints at origin (device pixels), clipped to the control's own area.
  void Paint(Canvas& canvas, int originX, int originY, const Density& density) const;

  // Runs what a click of the caption runs: the container's Click.
  void Click() { Label1_Click(); }

  // The container's handlers: loading and saving the persisted caption.
  void UserControl_ReadProperties(const PropertyBag& PropBag);
  void UserControl_WriteProperties(PropertyBag& PropBag) const;

 private:
  // The control's own handlers, run from the mouse and size entry points above.
  void Label1_MouseDown(MouseButton button, int shiftState, float x, float y);
  void Label1_MouseUp(MouseButton button, int shiftState, float x, float y);
  void Label1_Click();
  void UserControl_Resize();

  bool OverLabel1(MousePoint point, const Density& density) const;
  void SetLines(const LineColors& colors);
  // No button held any more: the capture and a pending click end together.
  void ForgetPress();

  Container container_;
  std::string label1Caption_{kDefaultCaption};
  LineColors lines_ = kRaised;
  int width_ = kWidth;
  int height_ = kHeight;
  int heldButtons_ = 0;  // buttons pressed on the caption and not yet released
  bool leftPressedOnLabel_ = false;
};

}  // namespace drel
