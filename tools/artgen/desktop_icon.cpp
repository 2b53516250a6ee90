// The slot machine of the desktop icons, drawn for each size: the geometry is laid out on a grid
// of 256 units, every straight edge is fitted to the pixel grid of the size at hand, and details
// too small to read there are left out, so the small icons stay crisp and the large ones full.
#include "tools/artgen/desktop_icon.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

constexpr Rgba kOutline{58, 10, 5}, kCabinetLight{176, 40, 28}, kCabinetDark{104, 16, 10};
constexpr Rgba kBase{72, 12, 7}, kSign{255, 244, 214}, kMark{150, 20, 14};
constexpr Rgba kFrame{40, 24, 18}, kReelLight{255, 255, 255}, kReelDark{196, 196, 192};
constexpr Rgba kSeven{200, 18, 26}, kPanelLight{186, 186, 186}, kPanelDark{112, 112, 112};
constexpr Rgba kSlot{32, 32, 32}, kHubLight{150, 150, 150}, kHubDark{70, 70, 70};
constexpr Rgba kArmLight{255, 96, 80}, kArmDark{160, 14, 12};
constexpr Rgba kBallLight{255, 251, 224}, kBallDark{212, 150, 0}, kBallRim{96, 60, 0};
constexpr Rgba kGloss{255, 255, 255, 70}, kNone{255, 255, 255, 0};

class Layout {
 public:
  explicit Layout(int size) : size_(size), scale_(size / 256.0) {}
  int size() const { return size_; }
  // A length in pixels, unfitted.
  double Units(double v) const { return v * scale_; }
  // An edge on the pixel grid.
  double Edge(double v) const { return std::round(v * scale_); }
  // A line width of at least one pixel.
  double Stroke(double v) const { return std::max(1.0, std::round(v * scale_)); }

 private:
  int size_;
  double scale_;
};

struct Box {
  double left, top, right, bottom;
  double width() const { return right - left; }
  double height() const { return bottom - top; }
  Box Inset(double d) const { return {left + d, top + d, right - d, bottom - d}; }
};

Paint Vertical(Rgba top, Rgba bottom, const Box& b) {
  return Linear(top, {b.left, b.top}, bottom, {b.left, b.bottom});
}
Paint Horizontal(Rgba left, Rgba right, const Box& b) {
  return Linear(left, {b.left, b.top}, right, {b.right, b.top});
}

void AddRoundBox(Picture& p, const Box& b, double radius, Paint paint) {
  p.shapes.push_back(RoundRect(b.left, b.top, b.right, b.bottom, radius, paint));
}

// A shape drawn over a slightly larger copy of itself in the outline colour.
void AddOutlinedBox(Picture& p, const Box& b, double radius, double line, Paint paint) {
  AddRoundBox(p, b.Inset(-line), radius + line, Flat(kOutline));
  AddRoundBox(p, b, radius, paint);
}

// The digit seven of a reel, as one polygon within the reel's box.
void AddSeven(Picture& p, const Box& r) {
  const auto at = [&r](double fx, double fy) {
    return Point{r.left + fx * r.width(), r.top + fy * r.height()};
  };
  p.shapes.push_back(Polygon({at(0.2, 0.18), at(0.8, 0.18), at(0.8, 0.32), at(0.52, 0.82),
                              at(0.32, 0.82), at(0.6, 0.32), at(0.2, 0.32)},
                             Flat(kSeven)));
}

void AddCabinet(Picture& p, const Layout& l, double line) {
  const Box cabinet{l.Edge(28), l.Edge(20), l.Edge(180), l.Edge(226)};
  const double dome = l.Units(60);
  p.shapes.push_back(Dome(cabinet.left - line, cabinet.top - line, cabinet.right + line,
                          cabinet.bottom, dome + line, Flat(kOutline)));
  p.shapes.push_back(Dome(cabinet.left, cabinet.top, cabinet.right, cabinet.bottom, dome,
                          Horizontal(kCabinetLight, kCabinetDark, cabinet)));
  if (l.size() >= 48) {  // a polished stripe down the lit side
    const Box gloss{cabinet.left + l.Units(10), cabinet.top + dome * 0.6,
                    cabinet.left + l.Units(22), cabinet.bottom - l.Units(30)};
    AddRoundBox(p, gloss, l.Units(6), Vertical(kGloss, kNone, gloss));
  }
  const Box base{l.Edge(20), l.Edge(216), l.Edge(188), l.Edge(240)};
  AddOutlinedBox(p, base, l.Units(8), line, Flat(kBase));
}

void AddSign(Picture& p, const Layout& l) {
  if (l.size() < 22) return;
  const Box sign{l.Edge(62), l.Edge(42), l.Edge(146), l.Edge(70)};
  AddRoundBox(p, sign, l.Units(8), Flat(kSign));
  if (l.size() < 48) return;
  for (double x : {80.0, 104.0, 128.0}) {  // three diamonds
    const double cx = l.Units(x), cy = (sign.top + sign.bottom) / 2, d = l.Units(8);
    p.shapes.push_back(
        Polygon({{cx, cy - d}, {cx + d, cy}, {cx, cy + d}, {cx - d, cy}}, Flat(kMark)));
  }
}

// Three reels in a dark frame; the gaps between them are whole pixels at every size.
void AddReels(Picture& p, const Layout& l) {
  const bool small = l.size() < 32;
  const Box frame{l.Edge(44), l.Edge(small ? 84 : 86), l.Edge(164), l.Edge(150)};
  AddRoundBox(p, frame, l.Units(6), Flat(kFrame));
  const double gap = l.Stroke(6);
  const double width = std::floor((frame.width() - 4 * gap) / 3);
  const double spare = frame.width() - 3 * width - 4 * gap;
  double left = frame.left + gap + std::floor(spare / 2);
  for (int k = 0; k < 3; ++k, left += width + gap) {
    const Box reel{left, frame.top + gap, left + width, frame.bottom - gap};
    AddRoundBox(p, reel, l.Units(3), Vertical(kReelLight, kReelDark, reel));
    if (l.size() >= 48) AddSeven(p, reel);
  }
}

void AddLowerPanel(Picture& p, const Layout& l) {
  const Box panel{l.Edge(44), l.Edge(160), l.Edge(164), l.Edge(206)};
  AddRoundBox(p, panel, l.Units(6), Vertical(kPanelLight, kPanelDark, panel));
  if (l.size() < 32) return;
  const Box slot{l.Edge(86), l.Edge(170), l.Edge(122), l.Edge(178)};
  AddRoundBox(p, slot, l.Units(3), Flat(kSlot));
  const Box tray{l.Edge(64), l.Edge(186), l.Edge(144), l.Edge(198)};
  AddRoundBox(p, tray, l.Units(4), Flat(kSlot));
}

// The arm: a hub on the cabinet's side, a red lever rising from it and the golden ball on top.
void AddArm(Picture& p, const Layout& l, double line) {
  const Box lever{l.Edge(176), l.Edge(140), l.Edge(220), l.Edge(156)};
  const Box rod{l.Edge(204), l.Edge(56), l.Edge(220), l.Edge(156)};
  AddRoundBox(p, lever.Inset(-line), l.Units(8) + line, Flat(kOutline));
  AddRoundBox(p, rod.Inset(-line), l.Units(8) + line, Flat(kOutline));
  AddRoundBox(p, lever, l.Units(8), Vertical(kArmLight, kArmDark, lever));
  AddRoundBox(p, rod, l.Units(8), Horizontal(kArmLight, kArmDark, rod));
  const Box hub{l.Edge(170), l.Edge(134), l.Edge(194), l.Edge(162)};
  AddOutlinedBox(p, hub, l.Units(12), line, Vertical(kHubLight, kHubDark, hub));
  const Box ball{l.Edge(186), l.Edge(12), l.Edge(238), l.Edge(64)};
  p.shapes.push_back(Ellipse(ball.left - line, ball.top - line, ball.right + line,
                             ball.bottom + line, Flat(kBallRim)));
  p.shapes.push_back(
      Ellipse(ball.left, ball.top, ball.right, ball.bottom,
              Radial(kBallLight, {ball.left + ball.width() * 0.32, ball.top + ball.height() * 0.3},
                     kBallDark, ball.width() * 0.6)));
}

}  // namespace

Picture DesktopIcon(int size) {
  const Layout l(size);
  const double line = l.Stroke(5);
  Picture p{static_cast<double>(size), {}};
  AddCabinet(p, l, line);
  AddSign(p, l);
  AddReels(p, l);
  AddLowerPanel(p, l);
  AddArm(p, l, line);
  return p;
}

}  // namespace artgen
