// The main window's design: its settings and its eighteen controls in stacking order.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "controls/button.h"
#include "controls/canvas.h"
#include "controls/color.h"
#include "controls/property_bag.h"
#include "controls/twips.h"
#include "game/operations.h"

namespace drel {

struct FormDesign {
  std::string_view caption = "Drel";
  OleColor backColor = 0x00004080;
  int width = 4095;  // twips; with no frame also the outer size
  int height = 4080;
};
inline constexpr FormDesign kForm{};

enum class Kind { BevelButton, Label, Picture, FilledRect, Line };
enum class Border { Borderless, FixedSingle3d };

// One control. Rectangles are left, top, width, height in twips; lines use x1, y1, x2, y2.
struct ControlDesign {
  std::string_view name;
  Kind kind;
  int left = 0, top = 0, width = 0, height = 0;
  // Labels
  std::string_view caption = {};
  OleColor foreColor = 0;
  bool opaque = false;
  OleColor backColor = 0;
  Border border = Border::Borderless;
  Alignment alignment = Alignment::Left;
  Font font = {};
  // Pictures
  Picture picture = Picture::Wood;
  // Lines
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // Filled rectangles and lines
  OleColor lineColor = 0;
  int lineWidth = 1;
};

inline constexpr Font kTitleFont = {"Arial Black", 26.25, 700};
inline constexpr Font kReelFont = {"Arial", 48, 700};
inline constexpr Font kSmallFont = {"MS Sans Serif", 8.25, 700};
inline constexpr OleColor kReelText = 0x00404040;
inline constexpr OleColor kReelBack = 0x00C0C0C0;
inline constexpr OleColor kGreen = Button::kLabel1Color;  // the money in the buttons' green
// The panel under the buttons has their own colour, so they lie flush with it.
inline constexpr OleColor kPanel = Button::kBackColor;

// Number 1 is the front-most. Index k here is control number k + 1.
// clang-format off
inline constexpr auto kControls = std::to_array<ControlDesign>({
    {.name = "Command2", .kind = Kind::BevelButton, .left = 2370, .top = 2940, .width = Button::kWidth, .height = Button::kHeight},
    {.name = "Command1", .kind = Kind::BevelButton, .left = 1260, .top = 2940, .width = Button::kWidth, .height = Button::kHeight},
    {.name = "lblArm", .kind = Kind::Label, .left = 3540, .top = 420, .width = 465, .height = 435},
    {.name = "Image2", .kind = Kind::Picture, .left = 3540, .top = 420, .width = 435, .height = 435, .picture = Picture::KnobBall},
    {.name = "Image1", .kind = Kind::Picture, .left = 3660, .top = 840, .width = 150, .height = 7200, .picture = Picture::ShaftRod},
    {.name = "Label8", .kind = Kind::Label, .left = 2100, .top = 2580, .width = 255, .height = 255,
     .caption = "$", .foreColor = kGreen, .font = kSmallFont},
    {.name = "lblMoney", .kind = Kind::Label, .left = 2250, .top = 2580, .width = 765, .height = 255,
     .caption = "100", .foreColor = kGreen, .font = kSmallFont},
    {.name = "Label6", .kind = Kind::Label, .left = 1290, .top = 2550, .width = 825, .height = 285,
     .caption = "Money:", .foreColor = syscolor::kHighlightText, .font = kSmallFont},
    {.name = "Shape2", .kind = Kind::FilledRect, .left = 1230, .top = 2520, .width = 2295, .height = 975, .lineColor = kPanel},
    {.name = "Line5", .kind = Kind::Line, .x1 = 3510, .y1 = 2490, .x2 = 3510, .y2 = 3510,
     .lineColor = syscolor::kButtonShadow, .lineWidth = 2},
    {.name = "Line4", .kind = Kind::Line, .x1 = 1200, .y1 = 3510, .x2 = 3510, .y2 = 3510,
     .lineColor = syscolor::kButtonShadow, .lineWidth = 2},
    {.name = "Line3", .kind = Kind::Line, .x1 = 1200, .y1 = 2490, .x2 = 3480, .y2 = 2490,
     .lineColor = syscolor::kHighlightText, .lineWidth = 2},
    {.name = "Line2", .kind = Kind::Line, .x1 = 1200, .y1 = 2490, .x2 = 1200, .y2 = 3510,
     .lineColor = syscolor::kHighlightText, .lineWidth = 2},
    {.name = "Line1", .kind = Kind::Line, .x1 = 3660, .y1 = 1440, .x2 = 3660, .y2 = 2700,
     .lineColor = syscolor::kButtonFace, .lineWidth = 1},
    {.name = "lbl3", .kind = Kind::Label, .left = 2820, .top = 1410, .width = 645, .height = 975,
     .caption = "0", .foreColor = kReelText, .opaque = true, .backColor = kReelBack,
     .border = Border::FixedSingle3d, .alignment = Alignment::Center, .font = kReelFont},
    {.name = "lbl2", .kind = Kind::Label, .left = 2070, .top = 1410, .width = 645, .height = 975,
     .caption = "0", .foreColor = kReelText, .opaque = true, .backColor = kReelBack,
     .border = Border::FixedSingle3d, .alignment = Alignment::Center, .font = kReelFont},
    {.name = "lbl1", .kind = Kind::Label, .left = 1200, .top = 1410, .width = 705, .height = 975,
     .caption = "0", .foreColor = kReelText, .opaque = true, .backColor = kReelBack,
     .border = Border::FixedSingle3d, .alignment = Alignment::Center, .font = kReelFont},
    {.name = "Label1", .kind = Kind::Label, .left = 1440, .top = 480, .width = 1815, .height = 735,
     .caption = "DREL", .foreColor = syscolor::kButtonHighlight, .font = kTitleFont},
});
// clang-format on

// A control's number in the stacking order (1 front-most) from its name in the table, or 0 for a
// name the table lacks.
constexpr std::size_t FindControl(std::string_view name) {
  for (std::size_t k = 0; k < kControls.size(); ++k) {
    if (kControls[k].name == name) return k + 1;
  }
  return 0;
}

// The same at compile time only: a name the table lacks does not compile.
consteval std::size_t ControlNumber(std::string_view name) {
  const std::size_t number = FindControl(name);
  if (number == 0) throw "no control of this name in the layout";
  return number;
}

// The label that shows each display, in the order of Display.
inline constexpr auto kDisplayControls =
    std::to_array<std::string_view>({"lbl1", "lbl2", "lbl3", "lblMoney"});
static_assert(
    [] {
      for (std::string_view name : kDisplayControls) {
        if (FindControl(name) == 0) return false;
      }
      return true;
    }(),
    "every display is a control of the layout");

constexpr std::string_view ControlShowing(Display display) {
  return kDisplayControls[static_cast<std::size_t>(display)];
}

// The persisted records of the two bevel buttons, as the window's design data keeps them.
// Each names the control's class by its identifier; the two extents are the container's own.
struct ButtonRecord {
  std::string_view name;
  std::string_view classId;
  PropertyBag properties;
};
ButtonRecord Command1Record();
ButtonRecord Command2Record();

// The pictures, in the order of Picture: the name their files in assets/ start with, and their
// size in pixels at 96 dpi. At another density a picture fills its size in twips (15 to a pixel
// at 96 dpi) as that density rounds it: PictureSizeAt.
struct PictureSize {
  int width, height;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};
struct PictureDesign {
  Picture picture;
  std::string_view name;
  PictureSize size;
};
inline constexpr auto kPictures = std::to_array<PictureDesign>({
    {Picture::Wood, "wood", {450, 450}},
    {Picture::KnobBall, "knob", {29, 29}},
    {Picture::ShaftRod, "rod", {10, 480}},
});
static_assert(
    [] {
      for (std::size_t k = 0; k < kPictures.size(); ++k) {
        if (kPictures[k].picture != static_cast<Picture>(k)) return false;
      }
      return true;
    }(),
    "the pictures are listed in the order of Picture");

constexpr const PictureDesign& DesignOf(Picture picture) {
  return kPictures[static_cast<std::size_t>(picture)];
}
constexpr PictureSize SizeOf(Picture picture) {
  return DesignOf(picture).size;
}

// The densities the artwork generator draws every picture for, at the size it fills there; the
// first is 96 dpi. A front end shows another density's size resampled from the drawing it picks
// (ChoosePictureDpi).
inline constexpr auto kPictureDpis = std::to_array<int>({96, 192});
static_assert(kPictureDpis[0] == 96, "the pictures' own files are the 96-dpi ones");

// The hand cursor's sides in pixels, each drawn by the artwork generator, as desktops size
// cursors: 32 at 96 dpi, 48 at 144, 64 at 192; its hot spot at (16, 14) of 32, scaled with it.
inline constexpr auto kHandSizes = std::to_array<int>({32, 48, 64});
struct HandDesign {
  int size, hotX, hotY;
};
constexpr HandDesign HandAt(std::size_t k) {
  return {kHandSizes[k], 16 * kHandSizes[k] / 32, 14 * kHandSizes[k] / 32};
}
// The hand shown at a density, by its index in kHandSizes: the largest not above 32 pixels at
// 96 dpi scaled to the density, or the smallest.
std::size_t HandAtDensity(const Density& density);
// Its file: "hand.cur" at 32 pixels, "hand-48.cur" at 48.
std::string HandFileName(std::size_t k);
// The window's icon takes the same sizes at the same densities: at 32 pixels its own 16-colour
// image (drel.ico), at 48 and 64 beside it the desktop drawing of that size, "drel-48.png" (in
// Drel.exe, drel-window.ico holds those drawings).
std::string WindowIconFileName(std::size_t k);

// The picture's size in pixels at a density: the size it is drawn at, and fills.
PictureSize PictureSizeAt(Picture picture, const Density& density);
// The one of kPictureDpis whose drawing is shown at a size, by its index: the drawing of that
// size, else the smallest larger in both directions, else the largest.
std::size_t ChoosePictureDpi(Picture picture, PictureSize size);
// What the files of a picture drawn for one of kPictureDpis are named, before their ending:
// "wood" at 96 dpi, "wood-192dpi" at 192.
std::string PictureFileStem(Picture picture, std::size_t dpiIndex);

}  // namespace drel
