// The bevel buttons' design records and the pictures' sizes at a density.
#include "window/layout.h"

#include "controls/button.h"

namespace drel {
namespace {

// Twips (1440 an inch) in hundredths of a millimetre (2540 an inch), to the nearest.
constexpr int TwipsToHimetric(int twips) {
  // Adding 720, half the divisor, before the truncating division rounds to nearest for sizes that
  // are not negative: 300 twips give 762720 / 1440 = 529, where the exact value is 529.17.
  return (twips * 2540 + 720) / 1440;
}

PropertyBag ButtonProperties(std::string_view caption) {
  // _extentx and _extenty: the button's own size.
  return PropertyBag{{"_extentx", TwipsToHimetric(Button::kWidth)},
                     {"_extenty", TwipsToHimetric(Button::kHeight)},
                     {"caption", std::string(caption)}};
}

}  // namespace

PictureSize PictureSizeAt(Picture picture, const Density& density) {
  const PictureSize own = SizeOf(picture);
  const int twipsPerPixel = static_cast<int>(kDefaultTwipsPerPixel);
  // The 96-dpi pixels become twips first, so the density rounds the whole size once: the knob's 29
  // pixels are 435 twips, or 58 pixels at 7.5 twips each.
  return {density.PixelsX(own.width * twipsPerPixel), density.PixelsY(own.height * twipsPerPixel)};
}

namespace {

PictureSize DrawnSize(Picture picture, std::size_t dpiIndex) {
  const float twipsPerPixel = static_cast<float>(1440.0 / kPictureDpis[dpiIndex]);
  return PictureSizeAt(picture, Density(twipsPerPixel, twipsPerPixel));
}

}  // namespace

std::size_t ChoosePictureDpi(Picture picture, PictureSize size) {
  std::size_t chosen = kPictureDpis.size();
  for (std::size_t k = 0; k < kPictureDpis.size(); ++k) {
    const PictureSize drawn = DrawnSize(picture, k);
    // An exact match wins at once, even over a covering drawing found earlier.
    if (drawn == size) return k;
    const bool covers = drawn.width >= size.width && drawn.height >= size.height;
    // The array's size stands for "none chosen yet", so it must be tested before chosen is used as
    // an index.
    if (covers && (chosen == kPictureDpis.size() ||
                   drawn.width * drawn.height <
                       DrawnSize(picture, chosen).width * DrawnSize(picture, chosen).height)) {
      chosen = k;
    }
  }
  if (chosen != kPictureDpis.size()) return chosen;
  // Reached only when no drawing covers the size both ways: a knob wanted at 87 by 87 exceeds both
  // 29 and 58, so the 192-dpi one is taken.
  std::size_t largest = 0;
  for (std::size_t k = 1; k < kPictureDpis.size(); ++k) {
    if (kPictureDpis[k] > kPictureDpis[largest]) largest = k;
  }
  return largest;
}

std::string PictureFileStem(Picture picture, std::size_t dpiIndex) {
  std::string stem(DesignOf(picture).name);
  if (dpiIndex != 0) {
    stem.push_back('-');
    stem.append(std::to_string(kPictureDpis[dpiIndex]));
    stem.append("dpi");
  }
  return stem;
}

std::size_t HandAtDensity(const Density& density) {
  // 32 pixels at 96 dpi is 480 twips.
  const double wanted =
      32.0 * static_cast<double>(kDefaultTwipsPerPixel) / static_cast<double>(density.Y());
  std::size_t shown = 0;
  for (std::size_t k = 0; k < kHandSizes.size(); ++k) {
    // The small tolerance keeps a size whose quotient lands just under it through rounding. At 12
    // twips per pixel wanted is 40, so 32 stays; below 32 nothing qualifies and index 0 remains.
    if (kHandSizes[k] <= wanted + 1e-6 && kHandSizes[k] > kHandSizes[shown]) shown = k;
  }
  return shown;
}

std::string HandFileName(std::size_t k) {
  std::string name = "hand";
  if (kHandSizes[k] != 32) {
    name.push_back('-');
    name.append(std::to_string(kHandSizes[k]));
  }
  name.append(".cur");
  return name;
}

std::string WindowIconFileName(std::size_t k) {
  // Takes the same index as HandFileName, and k must be below kHandSizes.size() since nothing
  // checks it.
  if (kHandSizes[k] == 32) return "drel.ico";
  std::string name = "drel-";
  name.append(std::to_string(kHandSizes[k]));
  name.append(".png");
  return name;
}

// Built afresh on each call; only the name and caption differ from Command2's record.
ButtonRecord Command1Record() {
  return {"Command1", kButtonClassId, ButtonProperties("New Game")};
}
ButtonRecord Command2Record() {
  return {"Command2", kButtonClassId, ButtonProperties("Exit")};
}

}  // namespace drel
