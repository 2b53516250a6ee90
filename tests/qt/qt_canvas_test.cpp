// The canvas's text on the toolkit's offscreen platform: the same text at the same place draws
// the same pixels whatever the window drew before it.
#include "frontend/qt/qt_canvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>

namespace drel::qt {
namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

// One frame: the text drawn on white, as the window paints, through a canvas of its own.
QImage Frame(TextFaces& faces, const PixelRect& box, std::string_view text, const TextFont& font) {
  QImage frame(box.right + 8, box.bottom + 8, QImage::Format_RGB32);
  QPainter painter(&frame);
  Pictures pictures;
  QtCanvas canvas(painter, pictures, faces);
  canvas.FillRect({0, 0, frame.width(), frame.height()}, kWhite);
  canvas.DrawText(box, box, text, font, kBlack, Alignment::Center);
  return frame;
}

int DarkPixels(const QImage& frame) {
  int dark = 0;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) dark += qGray(frame.pixel(x, y)) < 128 ? 1 : 0;
  }
  return dark;
}

// A reel's digit at the size it has at 120, 144 and 192 dpi: too large for the toolkit's glyph
// cache, drawn from outlines.
class LargeText : public ::testing::TestWithParam<double> {};

TEST_P(LargeText, DrawsTheSameAfterASmallerSizeOfItsFaceWasDrawnAtFractions) {
  const double em = GetParam();
  TextFaces faces;
  const TextFont reel{"Arial", em, 700};
  const PixelRect reelBox{10, 10, 10 + static_cast<int>(em), 10 + static_cast<int>(em * 1.2)};
  const QImage first = Frame(faces, reelBox, "0", reel);
  ASSERT_GT(DarkPixels(first), static_cast<int>(em));  // the digit is there
  // The buttons' labels: the same face at a small size, whose glyphs fall at fractions of a
  // pixel.
  const TextFont label{"Arial", em * 11 / 64, 700};
  for (const char* caption : {"Exit", "New Game"}) {
    Frame(faces, {3, 3, 3 + static_cast<int>(em), 3 + static_cast<int>(em / 4)}, caption, label);
  }
  const QImage again = Frame(faces, reelBox, "0", reel);
  int unlike = 0;
  for (int y = 0; y < first.height(); ++y) {
    for (int x = 0; x < first.width(); ++x) unlike += first.pixel(x, y) != again.pixel(x, y);
  }
  EXPECT_EQ(unlike, 0) << "pixels unlike the first drawing of the same text";
}

INSTANTIATE_TEST_SUITE_P(ReelSizes, LargeText, ::testing::Values(80.0, 96.0, 128.0),
                         [](const auto& test) {
                           return std::to_string(static_cast<int>(test.param)) + "px";
                         });

}  // namespace
}  // namespace drel::qt
