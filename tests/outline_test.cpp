// The outline's pixel shapes at each density, its region, and bad twips-per-pixel values.
#include "window/outline.h"

#include <gtest/gtest.h>

#include "tests/region_printer.h"

#include <cmath>
#include <limits>
#include <string>

#include "controls/twips.h"
#include "tests/reference_shapes.h"

namespace drel {
namespace {

// Checks the path from a screen's density to the window's region: a dpi number or setting text
// becomes twips per pixel, these give the pixel edges of four shapes, and the shapes are joined
// into one region. The rows of kOutlines serve twice, once for the edges themselves and once for
// picking single pixels to look up in the finished region. Bad densities are tried at two levels:
// ComputeMachineOutline throws on them, while the density functions replace them with 15 and may
// add a notice. The order and lifetime of the region calls are checked with a recorder that logs
// them as text.
struct OutlineCase {
  // Twips per pixel across and down, which may differ: the {15, 12} row has the left and right
  // edges of the 15 row and the tops and bottoms of the 12 row, so swapped axes show.
  float x, y;
  MachineOutline expected;
};

// clang-format off
const OutlineCase kOutlines[] = {
    {15, 15, {{60, 27, 247, 205, 196, 272}, {62, 99, 245, 245}, {244, 54, 253, 181}, {237, 29, 265, 57}}},
    {12, 12, {{75, 34, 309, 256, 245, 340}, {78, 124, 306, 306}, {305, 68, 316, 226}, {296, 36, 331, 71}}},
    {10, 10, {{90, 40, 370, 308, 294, 408}, {93, 148, 368, 368}, {366, 81, 380, 272}, {356, 44, 398, 86}}},
    {15, 12, {{60, 34, 247, 256, 196, 340}, {62, 124, 245, 306}, {244, 68, 253, 226}, {237, 36, 265, 71}}},
};
// clang-format on

TEST(ComputeMachineOutline, GivesTheShapeTableAtEachDensity) {
  for (const auto& c : kOutlines) {
    EXPECT_EQ(ComputeMachineOutline(c.x, c.y), c.expected) << c.x << "/" << c.y;
  }
}

// The cases 40.5 and 370.5 tell this rounding from halves away from zero, which would give 41 and
// 371; 77.5, 67.5 and 307.5 tell it from cutting the fraction off.
TEST(TwipsToPixels, RoundsExactHalvesToEven) {
  EXPECT_EQ(TwipsToPixels(930, 12), 78);    // 77.5
  EXPECT_EQ(TwipsToPixels(810, 12), 68);    // 67.5
  EXPECT_EQ(TwipsToPixels(405, 10), 40);    // 40.5
  EXPECT_EQ(TwipsToPixels(3075, 10), 308);  // 307.5
  EXPECT_EQ(TwipsToPixels(3705, 10), 370);  // 370.5
  EXPECT_EQ(TwipsToPixels(-15, 10), -2);    // -1.5
}

TEST(TwipsToPixels, DividesInDoubleWithoutNarrowingTheQuotient) {
  // 1 / 3 narrowed to float and scaled back would not be 1/3 exactly; 4095 twips at 1440/97
  // must still give the double's rounding.
  const float tpp = 1440.0f / 97.0f;
  // The expected value starts from the same float tpp, widened to double, not from a fresh
  // 1440/97. The quotient is about 275.84, so both sides come to 276.
  EXPECT_EQ(TwipsToPixels(4095, tpp),
            static_cast<int>(std::nearbyint(4095.0 / static_cast<double>(tpp))));
}

// Each value is tried on one axis with a good 15 on the other, so both arguments need their own
// check. NaN fails every ordered comparison, so a plain "not above zero" test would let it pass.
// The two tiny values are positive and finite, but their quotients are too large for an int.
TEST(TwipsToPixels, RejectsValuesThatGiveNoPixels) {
  const float bad[] = {0.0f,
                       -0.0f,
                       -15.0f,
                       std::numeric_limits<float>::infinity(),
                       -std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN(),
                       1e-7f,
                       std::numeric_limits<float>::denorm_min()};
  for (float tpp : bad) {
    EXPECT_THROW(ComputeMachineOutline(tpp, 15), TwipsError) << tpp;
    EXPECT_THROW(ComputeMachineOutline(15, tpp), TwipsError) << tpp;
  }
}

// Twips per pixel are 1440 / dpi, so 96 gives 15 and 144 gives 10.
TEST(TwipsPerPixel, UnusableScreenValuesFallBackTo96Dpi) {
  EXPECT_EQ(DensityFromDpi(96, "").twipsPerPixel, 15.0f);
  EXPECT_EQ(DensityFromDpi(120, "").twipsPerPixel, 12.0f);
  EXPECT_EQ(DensityFromDpi(144, "").twipsPerPixel, 10.0f);
  for (double dpi : {0.0, -96.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e12}) {
    EXPECT_EQ(DensityFromDpi(dpi, "").twipsPerPixel, 15.0f) << dpi;
  }
  EXPECT_EQ(TwipsPerPixelOrDefault(0), 15.0f);
  EXPECT_EQ(TwipsPerPixelOrDefault(12), 12.0f);
  // Unguarded, 1e12 dpi would be 1.44e-9 twips per pixel, smaller than the 1e-7 that makes
  // ComputeMachineOutline throw; the fallback has to come first.
  EXPECT_NO_THROW(MachineRegion(DensityFromDpi(1e12, "").twipsPerPixel, 15));
}

// Densities from display settings: only what a real desktop uses (48 to 480 dpi) is taken.
struct DensityCase {
  const char* setting;
  float twipsPerPixel;
  const char* notice;  // "" for none
};

// Both limits are included, fractions and surrounding blanks are accepted, and the whole text must
// be a number, so "96abc" fails. 47.99 is refused though it would round to 48: the range is tested
// on the value as read. The notice quotes the text unchanged.
TEST(DensityRange, SettingsOutsideARealDesktopFallBackTo96DpiWithANotice) {
  const DensityCase cases[] = {
      {"96", 15, ""},
      {"120", 12, ""},
      {"144", 10, ""},
      {"48", 30, ""},
      {"480", 3, ""},
      {"96.5", static_cast<float>(1440.0 / 96.5), ""},
      {" 120\t", 12, ""},
      {"47", 15, "drel: Xft.dpi \"47\" is not a density from 48 to 480 dpi; using 96 dpi"},
      {"47.99", 15, "drel: Xft.dpi \"47.99\" is not a density from 48 to 480 dpi; using 96 dpi"},
      {"481", 15, "drel: Xft.dpi \"481\" is not a density from 48 to 480 dpi; using 96 dpi"},
      {"0", 15, "drel: Xft.dpi \"0\" is not a density from 48 to 480 dpi; using 96 dpi"},
      {"-1", 15, "drel: Xft.dpi \"-1\" is not a density from 48 to 480 dpi; using 96 dpi"},
      {"1", 15, "drel: Xft.dpi \"1\" is not a density from 48 to 480 dpi; using 96 dpi"},
      {"100000", 15, "drel: Xft.dpi \"100000\" is not a density from 48 to 480 dpi; using 96 dpi"},
      {"abc", 15, "drel: Xft.dpi \"abc\" is not a density from 48 to 480 dpi; using 96 dpi"},
      {"96abc", 15, "drel: Xft.dpi \"96abc\" is not a density from 48 to 480 dpi; using 96 dpi"},
      {"", 15, "drel: Xft.dpi \"\" is not a density from 48 to 480 dpi; using 96 dpi"},
      {"nan", 15, "drel: Xft.dpi \"nan\" is not a density from 48 to 480 dpi; using 96 dpi"},
      {"inf", 15, "drel: Xft.dpi \"inf\" is not a density from 48 to 480 dpi; using 96 dpi"},
  };
  for (const auto& c : cases) {
    const AxisDensity density = DensityFromSetting(c.setting, "Xft.dpi");
    EXPECT_EQ(density.twipsPerPixel, c.twipsPerPixel) << c.setting;
    EXPECT_EQ(density.notice, c.notice) << c.setting;
  }
}

// Here the source gives a number, so the notice shows it without the quotes that surround a
// setting's text, and without padding: 1000 and 47.5.
TEST(DensityRange, PlatformDpiOutsideTheRangeNamesTheNumberRead) {
  EXPECT_EQ(DensityFromDpi(120, "LOGPIXELSX").twipsPerPixel, 12.0f);
  EXPECT_EQ(DensityFromDpi(120, "LOGPIXELSX").notice, "");
  const AxisDensity large = DensityFromDpi(1000, "LOGPIXELSY");
  EXPECT_EQ(large.twipsPerPixel, 15.0f);
  EXPECT_EQ(large.notice,
            "drel: LOGPIXELSY 1000 is not a density from 48 to 480 dpi; using 96 dpi");
  EXPECT_EQ(DensityFromDpi(47.5, "x").notice,
            "drel: x 47.5 is not a density from 48 to 480 dpi; using 96 dpi");
  EXPECT_EQ(DensityFromDpi(std::nan(""), "x").twipsPerPixel, 15.0f);
  // The layout's own guard keeps the same range in twips per pixel: 3 (480 dpi) to 30 (48 dpi).
  for (float tpp : {3.0f, 30.0f, 12.0f}) EXPECT_EQ(TwipsPerPixelOrDefault(tpp), tpp);
  // In dpi these are about 481.6, 47.98, 100000 and 1: just past each limit, then far past it.
  for (float tpp : {2.99f, 30.01f, 0.0144f, 1440.0f}) EXPECT_EQ(TwipsPerPixelOrDefault(tpp), 15.0f);
}

TEST(DensityRange, EachNoticeReachesStandardErrorOnce) {
  const AxisDensity fine = DensityFromDpi(120, "LOGPIXELSX");
  // Used below for both axes, so the two notices are the same text and one line is expected. The
  // LOGPIXELSX and LOGPIXELSY notices differ in the name, so both are written, x first.
  const AxisDensity setting = DensityFromSetting("abc", "Xft.dpi");  // one setting, both axes
  const AxisDensity wideX = DensityFromDpi(1000, "LOGPIXELSX");
  const AxisDensity wideY = DensityFromDpi(1000, "LOGPIXELSY");
  const struct {
    AxisDensity x, y;
    std::string written;
  } cases[] = {
      {fine, fine, ""},
      {setting, setting, setting.notice + "\n"},
      {wideX, wideY, wideX.notice + "\n" + wideY.notice + "\n"},
      {fine, wideY, wideY.notice + "\n"},
      {wideX, fine, wideX.notice + "\n"},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStderr();
    ReportDensityNotices(c.x, c.y);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.written);
  }
}

TEST(MachineRegion, At96DpiEqualsTheWindowsOutline) {
  const auto expected = testing::ReadRectList(DREL_REFERENCE_DIR "/outline-96dpi.txt");
  // Without this stop, an empty region would match a reference that yielded no rectangles.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(MachineRegion(15, 15).Rects(), expected);
}

// Each shape contributes pixels no other covers, and the gaps between them stay outside: a shape
// left out, moved or cut by another shows here.
TEST(MachineRegion, HoldsEachShapesOwnPixelsAndLeavesTheGapsOutside) {
  for (const auto& c : kOutlines) {
    const auto& o = c.expected;
    const Region region = MachineRegion(c.x, c.y);
    const auto inside = [&](int x, int y) { return region.Contains(x, y); };
    // Right and bottom edges lie outside a shape, hence the - 1. At 15 twips this is pixel 252,
    // 117: past the cabinet's right edge at 247 and below the knob's bottom at 57, so only the
    // shaft can cover it.
    const int shaftX = o.armShaft.right - 1;  // right of the cabinet's edge
    const int shaftY = (o.armShaft.top + o.armShaft.bottom) / 2;
    SCOPED_TRACE(::testing::Message() << c.x << "/" << c.y);
    EXPECT_TRUE(
        inside((o.cabinet.left + o.cabinet.right) / 2, (o.cabinet.top + o.cabinet.bottom) / 2))
        << "the cabinet";
    EXPECT_TRUE(inside((o.lowerBody.left + o.lowerBody.right) / 2, o.lowerBody.bottom - 1))
        << "the lower body below the cabinet";
    EXPECT_TRUE(inside(shaftX, shaftY)) << "the shaft beside the cabinet";
    EXPECT_TRUE(inside((o.knob.left + o.knob.right) / 2, (o.knob.top + o.knob.bottom) / 2))
        << "the knob";
    EXPECT_FALSE(inside(o.armShaft.right, shaftY)) << "right of the shaft";
    EXPECT_FALSE(inside(o.knob.right, (o.knob.top + o.knob.bottom) / 2)) << "right of the knob";
    // This corner also lies within the cabinet's bounding rectangle (237, 29 against 60 to 247 and
    // 27 to 205 at 15 twips), so it stays outside only if the cabinet's corner is rounded off too.
    EXPECT_FALSE(inside(o.knob.left, o.knob.top)) << "the knob's square corner";
    EXPECT_FALSE(inside(o.lowerBody.left - 1, o.lowerBody.bottom - 1)) << "left of the lower body";
    EXPECT_FALSE(inside(o.lowerBody.right, o.lowerBody.bottom - 1)) << "right of the lower body";
    EXPECT_FALSE(inside(o.cabinet.left, o.cabinet.top)) << "the cabinet's rounded corner";
  }
}

// Records the calls BuildMachineRegion makes, with regions as numbered handles.
struct RecordingRegionApi {
  // Owns one region: its destruction logs the delete. It points back to the recorder, which must
  // therefore outlive it.
  struct Handle {
    int id;
    RecordingRegionApi* api;
    Handle(int i, RecordingRegionApi* a) : id(i), api(a) {}
    // The source gives up its recorder, so a moved region is logged as deleted once, by its last
    // holder.
    Handle(Handle&& other) noexcept : id(other.id), api(other.api) { other.api = nullptr; }
    Handle(const Handle&) = delete;
    ~Handle() {
      if (api != nullptr) api->calls.push_back("delete " + std::to_string(id));
    }
  };
  std::vector<std::string> calls;
  int next = 0;
  // Ids count up from 0 in order of creation, so the log shows which region each later call refers
  // to.
  Handle Make(const std::string& what) {
    calls.push_back(what + " -> " + std::to_string(next));
    return Handle(next++, this);
  }
  Handle CreateRectRgn(int l, int t, int r, int b) {
    return Make("rect " + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) +
                "," + std::to_string(b));
  }
  Handle CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    return Make("roundrect " + std::to_string(l) + "," + std::to_string(t) + "," +
                std::to_string(r) + "," + std::to_string(b) + "," + std::to_string(w) + "," +
                std::to_string(h));
  }
  Handle CreateEllipticRgn(int l, int t, int r, int b) {
    return Make("ellipse " + std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) +
                "," + std::to_string(b));
  }
  // The destination may also be a source, as in "combine 0 0 2 or", which adds region 2 to region
  // 0. Any mode other than kRgnCopy is logged as "or".
  void CombineRgn(Handle& d, const Handle& a, const Handle& b, int mode) {
    calls.push_back("combine " + std::to_string(d.id) + " " + std::to_string(a.id) + " " +
                    std::to_string(b.id) + (mode == kRgnCopy ? " copy" : " or"));
  }
};

// Region 0 starts as an empty rectangle to receive the result; the first shape is copied into it
// and the others are added. Each shape's delete must come before the next one is created, so at
// most two regions exist at a time.
TEST(BuildMachineRegion, BuildsInOrderAndReleasesEveryShapeAtOnce) {
  RecordingRegionApi api;
  {
    auto outline = BuildMachineRegion(api, ComputeMachineOutline(15, 15));
    EXPECT_EQ(outline.id, 0);
    EXPECT_EQ(api.calls,
              (std::vector<std::string>{
                  "rect 0,0,0,0 -> 0", "roundrect 60,27,247,205,196,272 -> 1", "combine 0 1 1 copy",
                  "delete 1", "rect 62,99,245,245 -> 2", "combine 0 0 2 or", "delete 2",
                  "rect 244,54,253,181 -> 3", "combine 0 0 3 or", "delete 3",
                  "ellipse 237,29,265,57 -> 4", "combine 0 0 4 or", "delete 4"}));
  }
  // The inner block has ended, destroying the returned handle; until then the last entry was
  // "delete 4".
  EXPECT_EQ(api.calls.back(), "delete 0") << "the caller owns the outline";
}

}  // namespace
}  // namespace drel
