// The layout's tables as the build reads them: the build packs the picture files it finds in
// kPictures and kPictureDpis, so its reading must list every picture, in order; and the
// pictures' sizes at a density, and which drawing shows at a size.
#include "window/layout.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace drel {
namespace {

std::vector<std::string> Listed(const char* names) {
  std::vector<std::string> built;
  std::istringstream listed(names);
  for (std::string name; listed >> name;) built.push_back(name);
  return built;
}

TEST(Pictures, TheBuildListsEveryPictureOfTheTableInOrder) {
  std::vector<std::string> table, files;
  for (const PictureDesign& design : kPictures) table.emplace_back(design.name);
  EXPECT_EQ(Listed(DREL_PICTURE_NAMES), table);
  for (std::size_t k = 0; k < kPictureDpis.size(); ++k) {
    for (const PictureDesign& design : kPictures) {
      files.push_back(PictureFileStem(design.picture, k));
    }
  }
  EXPECT_EQ(Listed(DREL_PICTURE_STEMS), files) << "each density's pictures after the one before";
}

TEST(Pictures, TheFilesOfA96DpiDrawingBearThePicturesOwnName) {
  EXPECT_EQ(PictureFileStem(Picture::Wood, 0), "wood");
  EXPECT_EQ(PictureFileStem(Picture::KnobBall, 1), "knob-192dpi");
}

Density AtDpi(double dpi) {
  const auto tpp = static_cast<float>(1440.0 / dpi);
  return {tpp, tpp};
}

// A picture fills its twips at the density, rounded as the layout rounds: the knob's 435 twips
// are its control's, so ball and control stay one.
TEST(Pictures, EachFillsItsTwipsAtTheDensity) {
  struct Case {
    Picture picture;
    double dpi;
    PictureSize size;
  };
  for (const Case& c :
       {Case{Picture::Wood, 96, {450, 450}}, Case{Picture::KnobBall, 96, {29, 29}},
        Case{Picture::ShaftRod, 96, {10, 480}}, Case{Picture::Wood, 192, {900, 900}},
        Case{Picture::KnobBall, 192, {58, 58}}, Case{Picture::ShaftRod, 192, {20, 960}},
        Case{Picture::KnobBall, 144, {44, 44}},   // 43.5, half to even
        Case{Picture::ShaftRod, 120, {12, 600}},  // 12.5
        Case{Picture::Wood, 48, {225, 225}}, Case{Picture::Wood, 480, {2250, 2250}}}) {
    const PictureSize size = PictureSizeAt(c.picture, AtDpi(c.dpi));
    EXPECT_EQ(size.width, c.size.width) << DesignOf(c.picture).name << " at " << c.dpi;
    EXPECT_EQ(size.height, c.size.height) << DesignOf(c.picture).name << " at " << c.dpi;
  }
  for (std::size_t number = 1; number <= kControls.size(); ++number) {
    const ControlDesign& d = kControls[number - 1];
    if (d.kind != Kind::Picture) continue;
    for (double dpi : {72.0, 96.0, 120.0, 144.0, 192.0, 288.0}) {
      const Density density = AtDpi(dpi);
      const PictureSize size = PictureSizeAt(d.picture, density);
      EXPECT_EQ(size.width, density.PixelsX(d.width)) << d.name << " at " << dpi;
      EXPECT_EQ(size.height, density.PixelsY(d.height)) << d.name << " at " << dpi;
    }
  }
}

// A drawing of the very size shows as drawn; another size shrinks the smallest drawing that
// covers it, and only above the largest is one enlarged.
TEST(Pictures, TheDrawingShownIsTheOneOfTheSizeElseTheSmallestLarger) {
  struct Case {
    PictureSize size;
    int dpi;
  };
  for (const Case& c : {Case{{450, 450}, 96}, Case{{900, 900}, 192}, Case{{225, 225}, 96},
                        Case{{562, 562}, 192}, Case{{675, 675}, 192}, Case{{451, 450}, 192},
                        Case{{2250, 2250}, 192}, Case{{900, 901}, 192}}) {
    EXPECT_EQ(kPictureDpis[ChoosePictureDpi(Picture::Wood, c.size)], c.dpi)
        << c.size.width << "x" << c.size.height;
  }
}

// The hand as desktops size cursors: 32 pixels at 96 dpi, 48 at 144, 64 at 192; between and
// beyond, the largest drawn not above 32 pixels at the density, and never below 32.
TEST(Hand, TheSizeShownAtADensityAndItsFile) {
  struct Case {
    double dpi;
    int size;
    const char* file;
  };
  for (const Case& c :
       {Case{48, 32, "hand.cur"}, Case{72, 32, "hand.cur"}, Case{96, 32, "hand.cur"},
        Case{120, 32, "hand.cur"}, Case{144, 48, "hand-48.cur"}, Case{168, 48, "hand-48.cur"},
        Case{192, 64, "hand-64.cur"}, Case{288, 64, "hand-64.cur"}, Case{480, 64, "hand-64.cur"}}) {
    const std::size_t k = HandAtDensity(AtDpi(c.dpi));
    EXPECT_EQ(HandAt(k).size, c.size) << c.dpi << " dpi";
    EXPECT_EQ(HandFileName(k), c.file) << c.dpi << " dpi";
  }
  EXPECT_EQ((std::vector<int>{HandAt(2).hotX, HandAt(2).hotY}), (std::vector<int>{32, 28}));
  EXPECT_EQ((std::vector<int>{HandAt(1).hotX, HandAt(1).hotY}), (std::vector<int>{24, 21}));
}

}  // namespace
}  // namespace drel
