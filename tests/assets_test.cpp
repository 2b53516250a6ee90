// The committed artwork: formats, sizes and content, and that the generator still makes it.
#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/decoded_image.h"
#include "window/icon_file.h"
#include "window/layout.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Reads the whole file as raw bytes. A file that cannot be opened yields an empty vector rather
// than an error.
Bytes Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// DREL_ASSETS_DIR comes from the build, so the tests find the committed files whatever directory
// they run in.
fs::path Asset(const std::string& name) {
  return fs::path(DREL_ASSETS_DIR) / name;
}

// What the pictures' files start with, from the layout's tables: each picture at each density
// it is drawn for.
std::vector<std::string> PictureNames() {
  std::vector<std::string> names;
  // The stem takes the index k into kPictureDpis, not the dpi itself; JpegCases walks the same two
  // tables in the same order.
  for (std::size_t k = 0; k < drel::kPictureDpis.size(); ++k) {
    for (const drel::PictureDesign& design : drel::kPictures) {
      names.push_back(drel::PictureFileStem(design.picture, k));
    }
  }
  return names;
}

// Neither 16-bit reader checks bounds: at + 1 must lie inside b. The little-endian one serves the
// bitmap and icon files, the big-endian one the JPEG markers.
unsigned U16le(const Bytes& b, std::size_t at) {
  return static_cast<unsigned>(b[at]) | (static_cast<unsigned>(b[at + 1]) << 8u);
}
unsigned U16be(const Bytes& b, std::size_t at) {
  return (static_cast<unsigned>(b[at]) << 8u) | static_cast<unsigned>(b[at + 1]);
}

using drel::testing::DecodedImage;
using drel::testing::DecodeJpeg;
using Decoded = DecodedImage;

// Second half of both DecodePng overloads; image must already have been opened by a successful
// begin_read call, which filled in its width and height.
Decoded FinishPng(png_image& image) {
  Decoded d;
  // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer size from it.
  // Asking for RGBA gives four bytes a pixel however the file stores its colours.
  image.format = PNG_FORMAT_RGBA;
  d = {static_cast<int>(image.width), static_cast<int>(image.height), 4, {}};
  d.pixels.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without padding, which matches the buffer just sized.
  png_image_finish_read(&image, nullptr, d.pixels.data(), 0, nullptr);
  return d;
}

// libpng wants the structure zeroed and its version set before a read begins. A file it cannot
// open or parse gives a default image with no pixels.
Decoded DecodePng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  return FinishPng(image);
}

// The same for a PNG held in memory, needed for the one embedded in the file icon.
Decoded DecodePng(const Bytes& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  return FinishPng(image);
}

// Each picture of the layout's table as a JPEG of its size at each density it is drawn for,
// recording its density there: the wood's 96 dpi, the others' 72, times the layout's scale.
struct JpegCase {
  std::string file;
  int width, height, dpi;
};
std::vector<JpegCase> JpegCases() {
  std::vector<JpegCase> cases;
  for (std::size_t k = 0; k < drel::kPictureDpis.size(); ++k) {
    const int layoutDpi = drel::kPictureDpis[k];
    // At 96 dpi this is 1440 / 96 = 15, the value FormFixture also starts with by default; both
    // axes get the same one.
    const auto tpp = static_cast<float>(1440.0 / layoutDpi);
    for (const drel::PictureDesign& design : drel::kPictures) {
      // Multiplying before dividing keeps the integer result right: at 120 dpi the knob and rod
      // get 72 * 120 / 96 = 90, where 120 / 96 taken first would round down to 1 and leave 72.
      const int dpi = (design.picture == drel::Picture::Wood ? 96 : 72) * layoutDpi / 96;
      const drel::PictureSize size = drel::PictureSizeAt(design.picture, drel::Density(tpp, tpp));
      cases.push_back(
          {drel::PictureFileStem(design.picture, k) + ".jpg", size.width, size.height, dpi});
    }
  }
  return cases;
}

TEST(AssetJpeg, BaselineJfifWithDensityAndChromaHalved) {
  // Fixes the table at three pictures, so adding one stops here until the expectation is
  // revisited.
  ASSERT_EQ(JpegCases().size(), 3 * drel::kPictureDpis.size())
      << "the wood, the knob and the rod at each density";
  for (const JpegCase& c : JpegCases()) {
    const Bytes b = Read(Asset(c.file));
    // The checks below read fixed offsets up to byte 17, so a missing or tiny file has to end the
    // test here.
    ASSERT_GT(b.size(), 100u) << c.file;
    EXPECT_EQ(U16be(b, 0), 0xFFD8u) << c.file;
    // APP0 "JFIF\0", version 1.01, density in dots per inch.
    ASSERT_EQ(U16be(b, 2), 0xFFE0u) << c.file;
    // The identifier follows the start marker, the APP0 marker and the segment length, two bytes
    // each, hence offset 6. The explicit length of 5 keeps the closing NUL in the comparison;
    // without it the expected string would stop at four characters.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[6]), 5), std::string("JFIF\0", 5));
    EXPECT_EQ(b[11], 1);
    EXPECT_EQ(b[12], 1);
    EXPECT_EQ(b[13], 1) << "density unit: dots per inch";
    EXPECT_EQ(U16be(b, 14), static_cast<unsigned>(c.dpi)) << c.file;
    EXPECT_EQ(U16be(b, 16), static_cast<unsigned>(c.dpi)) << c.file;
    // Walk the markers to the frame header: baseline only, three components, 4:2:0.
    std::size_t at = 2;
    bool frame = false;
    // Starts just past the two-byte start marker and hops from segment to segment, so the frame
    // header is found wherever the tables before it happen to end.
    while (at + 4 < b.size() && !frame) {
      const unsigned marker = U16be(b, at);
      ASSERT_NE(marker, 0xFFC2u) << c.file << " is progressive";
      if (marker == 0xFFC0u) {
        frame = true;
        // Marker, length and a one-byte sample precision come first, which puts the height at +5,
        // the width at +7 and the component count at +9. Each component then takes three bytes
        // with its sampling factors in the middle one: +11, +14 and +17.
        EXPECT_EQ(U16be(b, at + 5), static_cast<unsigned>(c.height));
        EXPECT_EQ(U16be(b, at + 7), static_cast<unsigned>(c.width));
        ASSERT_EQ(b[at + 9], 3) << "components";
        // The high nibble is the horizontal factor and the low one the vertical. Luma at 2x2
        // against chroma at 1x1 means chroma has half the resolution both ways.
        EXPECT_EQ(b[at + 11], 0x22) << "luma 2x2";
        EXPECT_EQ(b[at + 14], 0x11);
        EXPECT_EQ(b[at + 17], 0x11);
      }
      // A segment's length counts its own two bytes but not the marker's, so the 2 is added: a
      // segment at 2 with length 16 is followed by one at 20.
      at += 2 + U16be(b, at + 2);
    }
    EXPECT_TRUE(frame) << c.file << " has no baseline frame";
  }
}

// Joins two 16-bit halves, low half first; the four bytes from at must lie inside b.
unsigned U32le(const Bytes& b, std::size_t at) {
  return U16le(b, at) | (U16le(b, at + 2) << 16u);
}

// The programs draw the pictures from these bitmaps without decoding anything, so each must be
// its JPEG exactly as decoded: a 24-bit top-down bitmap file, rows padded to four bytes.
TEST(AssetBitmap, EachIsItsJpegDecoded) {
  for (const std::string& name : PictureNames()) {
    const Decoded jpeg = DecodeJpeg(Read(Asset(std::string(name) + ".jpg")));
    const Bytes bmp = Read(Asset(std::string(name) + ".bmp"));
    // 54 is the 14-byte file header plus the 40-byte BITMAPINFOHEADER, and every fixed offset read
    // below lies within it.
    ASSERT_GE(bmp.size(), 54u) << name;
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(U32le(bmp, 2), bmp.size()) << name;
    EXPECT_EQ(U32le(bmp, 14), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(static_cast<int>(U32le(bmp, 18)), jpeg.width) << name;
    // A negative height marks the top row as stored first. The field is read unsigned, so the cast
    // to int brings the sign back.
    EXPECT_EQ(static_cast<int>(U32le(bmp, 22)), -jpeg.height) << name << ": top-down";
    EXPECT_EQ(U16le(bmp, 28), 24u) << name;
    EXPECT_EQ(U32le(bmp, 30), 0u) << name << ": uncompressed";
    // The start of the pixels is taken from the header, not assumed to be 54: 54 is not a multiple
    // of four, so a file with its pixels straight after the headers fails the next check.
    const std::size_t pixelsAt = U32le(bmp, 10);
    EXPECT_EQ(pixelsAt % 4, 0u) << name << ": rows on word boundaries";
    // Rounds a row up to four bytes: a picture 10 pixels wide needs 30 bytes and takes 33 / 4 * 4
    // = 32.
    const std::size_t stride = (static_cast<std::size_t>(jpeg.width) * 3 + 3) / 4 * 4;
    // Beyond checking the size, this keeps the indexing in the loops below inside the file.
    ASSERT_EQ(bmp.size(), pixelsAt + stride * static_cast<std::size_t>(jpeg.height)) << name;
    // Mismatches are counted and reported once, so a wholly wrong picture gives one message
    // instead of one for each pixel.
    int differing = 0;
    for (int y = 0; y < jpeg.height; ++y) {
      for (int x = 0; x < jpeg.width; ++x) {
        const unsigned char* bgr =
            &bmp[pixelsAt + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 3];
        const unsigned char* rgb = jpeg.At(x, y);
        // Bitmaps store blue first and the decoded JPEG red first, so the outer channels are
        // compared crosswise.
        if (bgr[0] != rgb[2] || bgr[1] != rgb[1] || bgr[2] != rgb[0]) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << name << ": pixels that differ from the decoded JPEG";
  }
}

// Compares channel by channel, limits included. JPEG is lossy, so designed colours can only be
// expected to within a tolerance.
bool Near(const unsigned char* p, int r, int g, int b, int tolerance) {
  return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
         std::abs(p[2] - b) <= tolerance;
}

TEST(AssetJpeg, RodColumnsAreTheDesignedGreys) {
  const Decoded rod = DecodeJpeg(Read(Asset("rod.jpg")));
  ASSERT_EQ(rod.width, 10);
  const int columns[10][3] = {{37, 39, 38}, {96, 98, 97}, {123, 123, 123}, {107, 107, 107},
                              {93, 95, 94}, {82, 84, 83}, {72, 70, 73},    {55, 53, 56},
                              {33, 33, 33}, {10, 10, 10}};
  // The same greys are expected near the top, in the middle and far down, so the shading may vary
  // across the rod but not along it.
  for (int y : {0, 100, 240, 479}) {
    for (int x = 0; x < 10; ++x) {
      EXPECT_TRUE(Near(rod.At(x, y), columns[x][0], columns[x][1], columns[x][2], 8))
          << "column " << x << " row " << y;
    }
  }
}

TEST(AssetJpeg, WoodEndsInABlackBandAndKnobIsLitFromTheUpperLeft) {
  const Decoded wood = DecodeJpeg(Read(Asset("wood.jpg")));
  // The band is rows 430 to 449; steps of 37 sample 13 columns from 0 to 444.
  for (int y = 430; y < 450; ++y) {
    for (int x = 0; x < 450; x += 37)
      EXPECT_TRUE(Near(wood.At(x, y), 0, 0, 0, 12)) << x << "," << y;
  }
  EXPECT_GT(wood.At(241, 51)[0], 230) << "the glint";
  const Decoded knob = DecodeJpeg(Read(Asset("knob.jpg")));
  // A pale highlight near the upper left corner, then one golden colour at two points mirrored
  // across the diagonal, which holds when the light comes along that diagonal.
  EXPECT_TRUE(Near(knob.At(7, 7), 239, 230, 221, 16));
  EXPECT_TRUE(Near(knob.At(28, 14), 238, 200, 10, 25));
  EXPECT_TRUE(Near(knob.At(14, 28), 238, 200, 10, 25));
}

TEST(AssetIcons, IconAndCursorAre4BitWithTheStandardPaletteAndAMask) {
  // Order matters, because the 4-bit pixels are indices into this table. It is written red, green,
  // blue here, while the file stores blue first with a fourth byte after each entry.
  const unsigned char palette[16][3] = {
      {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
      {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
      {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
  // The window's icon, and the hand at each size it is drawn at.
  struct Case {
    std::string name;
    int size, hotX, hotY;  // a hot spot for a cursor; the icon's is none
  };
  // The -1 is what marks the icon: anything with hotX of 0 or more is checked as a cursor, so a
  // hot spot in column 0 would still count.
  std::vector<Case> cases = {{"drel.ico", 32, -1, -1}};
  for (std::size_t k = 0; k < drel::kHandSizes.size(); ++k) {
    const drel::HandDesign hand = drel::HandAt(k);
    cases.push_back({drel::HandFileName(k), hand.size, hand.hotX, hand.hotY});
  }
  ASSERT_EQ(cases.size(), 4u) << "the icon and the hand at 32, 48 and 64 pixels";
  for (const Case& c : cases) {
    const Bytes b = Read(Asset(c.name));
    // Two pixels to a byte: 512 bytes at 32 pixels. Rows at 32, 48 and 64 pixels take 16, 24 and
    // 32 bytes, already multiples of four, so no padding is added.
    const auto pixelBytes = static_cast<std::size_t>(c.size * c.size / 2);
    // One bit a pixel with rows padded to 32 bits: at 48 pixels a row takes (48 + 31) / 32 * 4 = 8
    // bytes and the mask 384.
    const auto maskBytes = static_cast<std::size_t>((c.size + 31) / 32 * 4 * c.size);
    // 22 is the 6-byte directory plus one 16-byte entry, 40 the bitmap header and 64 the palette
    // of 16 four-byte colours. At 32 pixels that makes 22 + 40 + 64 + 512 + 128 = 766 bytes.
    ASSERT_EQ(b.size(), 22 + 40 + 64 + pixelBytes + maskBytes) << c.name;
    const bool cursor = c.hotX >= 0;
    EXPECT_EQ(U16le(b, 2), cursor ? 2u : 1u);
    EXPECT_EQ(U16le(b, 4), 1u) << "one image";
    EXPECT_EQ(b[6], c.size) << c.name;
    EXPECT_EQ(b[7], c.size) << c.name;
    // The two formats share a layout but not the meaning of these fields: where a cursor's entry
    // keeps its hot spot, an icon's keeps planes and bits a pixel.
    if (cursor) {
      EXPECT_EQ(U16le(b, 10), static_cast<unsigned>(c.hotX)) << c.name << ": hot spot x";
      EXPECT_EQ(U16le(b, 12), static_cast<unsigned>(c.hotY)) << c.name << ": hot spot y";
    } else {
      EXPECT_EQ(U16le(b, 12), 4u) << "bits a pixel";
    }
    EXPECT_EQ(U16le(b, 22 + 14), 4u) << "bitmap bits a pixel";
    EXPECT_EQ(U16le(b, 22 + 8), static_cast<unsigned>(2 * c.size))
        << "colour and mask heights together";
    for (std::size_t k = 0; k < 16; ++k) {
      const std::size_t at = 22 + 40 + k * 4;
      EXPECT_EQ(b[at + 2], palette[k][0]);
      EXPECT_EQ(b[at + 1], palette[k][1]);
      EXPECT_EQ(b[at], palette[k][2]);
    }
  }
}

// At every size the hot spot lies on the opaque palm, and the hand is drawn for its size, not
// enlarged: right of the hot spot the palm ends in one pixel of silver shade and one of black
// outline, as at 32 pixels.
TEST(AssetIcons, EachHandsHotSpotLiesOnThePalmWithItsOutlineOnePixelWide) {
  for (std::size_t k = 0; k < drel::kHandSizes.size(); ++k) {
    const drel::HandDesign hand = drel::HandAt(k);
    const Bytes b = Read(Asset(drel::HandFileName(k)));
    // Goes through the program's own icon reader, so the alpha tested below is what that reader
    // makes of the file.
    const auto image = drel::ReadIconFile(b);
    ASSERT_TRUE(image) << hand.size;
    ASSERT_EQ(image->width, hand.size);
    const auto at = [&](int x, int y) {
      return &image->rgba[static_cast<std::size_t>((y * image->width + x) * 4)];
    };
    EXPECT_EQ(at(hand.hotX, hand.hotY)[3], 255) << hand.size << ": the hot spot is transparent";
    // Walks in from the right edge over clear pixels to the last one drawn on the hot spot's row,
    // stopping at the hot spot at the latest. The three colours are then checked inwards from
    // there.
    int right = hand.size - 1;
    while (right > hand.hotX && at(right, hand.hotY)[3] == 0) --right;
    const auto colour = [&](int x) {
      const std::uint8_t* p = at(x, hand.hotY);
      return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(colour(right), (std::vector<int>{0, 0, 0})) << hand.size << ": the outline";
    EXPECT_EQ(colour(right - 1), (std::vector<int>{192, 192, 192})) << hand.size << ": the shade";
    EXPECT_EQ(colour(right - 2), (std::vector<int>{255, 255, 255})) << hand.size << ": the palm";
  }
}

// These sizes drive both the drawing checks and the comparison with the generator's output.
constexpr int kDesktopSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

std::string DesktopIconName(int size) {
  return "drel-" + std::to_string(size) + ".png";
}

// A pixel of a desktop icon at a point of its 256-unit design grid.
const unsigned char* AtDesign(const Decoded& png, double x, double y) {
  // Lets one design point serve every size. Coordinates are truncated: at 16 pixels the scale is
  // 0.0625, so (36, 156) lands on pixel (2, 9).
  const double scale = png.width / 256.0;
  return png.At(static_cast<int>(x * scale), static_cast<int>(y * scale));
}

int Luminance(const unsigned char* p) {
  // The weights add up to 1000, so the result stays within 0 to 255 and pure white gives 255.
  // Alpha is ignored.
  return (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000;
}

TEST(DesktopIcons, EverySizeShowsTheRedCabinetOnATransparentGround) {
  for (int size : kDesktopSizes) {
    const Decoded png = DecodePng(Asset(DesktopIconName(size)));
    ASSERT_EQ(png.width, size);
    ASSERT_EQ(png.height, size);
    EXPECT_EQ(png.At(0, 0)[3], 0) << "transparent corner at " << size;
    EXPECT_EQ(png.At(size - 1, size - 1)[3], 0) << "transparent corner at " << size;
    const unsigned char* cabinet = AtDesign(png, 36, 156);
    EXPECT_EQ(cabinet[3], 255) << size;
    // Compared as a ratio and not as an exact colour, since the shading under this point may
    // differ from size to size.
    EXPECT_GT(cabinet[0], 2 * cabinet[1]) << "red cabinet at " << size;
    const unsigned char* ball = AtDesign(png, 212, 40);
    EXPECT_GT(ball[0], 180) << "golden ball at " << size;
    EXPECT_GT(ball[1], 120) << "golden ball at " << size;
    EXPECT_LT(ball[2], ball[1]) << "golden ball at " << size;
  }
}

// Drawn at each size rather than scaled: the small icons' reels sit on whole pixels, so across
// the reels' middle row every pixel is a reel's white or the frame's dark, never a blend.
TEST(DesktopIcons, SmallSizesFitTheReelsToWholePixels) {
  for (int size : {16, 22, 24, 32}) {
    const Decoded png = DecodePng(Asset(DesktopIconName(size)));
    const double scale = size / 256.0;
    const int row = static_cast<int>(118 * scale);
    int reels = 0;
    bool inReel = false;
    // Covers design columns 44 to 164 on the row at 118. At 16 pixels that is row 7, from
    // round(2.75) = 3 up to but not including round(10.25) = 10.
    for (int x = static_cast<int>(std::round(44 * scale)); x < std::round(164 * scale); ++x) {
      const int y = Luminance(png.At(x, row));
      EXPECT_TRUE(y > 200 || y < 60) << "blurred pixel " << x << "," << row << " at " << size;
      // Counts each step from dark to white, so two reels with no dark pixel between them would
      // count as one and fail the check for three.
      if (y > 200 && !inReel) ++reels;
      inReel = y > 200;
    }
    EXPECT_EQ(reels, 3) << "three reels apart at " << size;
  }
}

// The large icons are smooth and detailed: anti-aliased outlines and many shades, where a
// blown-up small icon would show a handful of flat colours with hard steps.
TEST(DesktopIcons, LargeSizesAreSmoothAndDetailed) {
  for (int size : {128, 256}) {
    const Decoded png = DecodePng(Asset(DesktopIconName(size)));
    std::set<std::vector<unsigned char>> colours;
    int partial = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const unsigned char* p = png.At(x, y);
        // Alpha is part of the key, so the same colour at two opacities counts twice.
        colours.insert({p, p + 4});
        if (p[3] > 0 && p[3] < 255) ++partial;
      }
    }
    EXPECT_GT(colours.size(), 500u) << size;
    // An average of more than two partly transparent pixels a row, as smooth left and right
    // outlines would give: over 512 at 256 pixels.
    EXPECT_GT(partial, size * 2) << "anti-aliased edges at " << size;
    // The sevens on the reels appear only where they can be read.
    const unsigned char* seven = AtDesign(png, 66, 106);
    EXPECT_GT(seven[0], 150) << size;
    EXPECT_LT(seven[1], 80) << "a red seven on the first reel at " << size;
  }
}

TEST(DesktopIcons, ScalableIconIsOneSvgWithEveryGradientDefined) {
  const Bytes bytes = Read(Asset("drel.svg"));
  const std::string svg(bytes.begin(), bytes.end());
  ASSERT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
  EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
  // The closing tag is six characters, so exactly one byte must follow it. A missing tag makes
  // rfind return npos, which fails as well.
  EXPECT_EQ(svg.rfind("</svg>"), svg.size() - 7);
  int references = 0;
  for (std::size_t at = svg.find("url(#"); at != std::string::npos;
       at = svg.find("url(#", at + 1)) {
    // Skips the five characters of "url(#" and takes everything up to the bracket: with the match
    // at 10 and the bracket at 16, the id is the single character at 15.
    const std::string id = svg.substr(at + 5, svg.find(')', at) - at - 5);
    EXPECT_NE(svg.find("id=\"" + id + "\""), std::string::npos) << id;
    ++references;
  }
  EXPECT_GE(references, 5) << "graded paint";
  for (const char* element : {"<path", "<ellipse", "<rect", "<polygon"}) {
    EXPECT_NE(svg.find(element), std::string::npos) << element;
  }
}

// Drel.exe's file icon: each desktop drawing at its size in 32-bit colour (the 256 px one as
// PNG), and at 32 px the window's own 16-colour image alone, so the shell shows there what the
// window shows.
TEST(FileIcon, HoldsTheDrawingsAndAt32PixelsTheWindowsOwnImage) {
  struct Entry {
    int size, bits;
  };
  // The order counts too, since entry k of the file is compared with row k here.
  const Entry expected[] = {{16, 32}, {24, 32}, {32, 4}, {48, 32}, {256, 32}};
  const Bytes b = Read(Asset("drel-file.ico"));
  ASSERT_GE(b.size(), 6u);
  EXPECT_EQ(U16le(b, 0), 0u);
  EXPECT_EQ(U16le(b, 2), 1u) << "an icon";
  ASSERT_EQ(U16le(b, 4), std::size(expected));
  const Bytes classic = Read(Asset("drel.ico"));
  // The first image must start right after the directory: 6 + 16 * 5 = 86. From then on next holds
  // the end of the image before.
  std::size_t next = 6 + 16 * std::size(expected);
  for (std::size_t k = 0; k < std::size(expected); ++k) {
    const auto [size, bits] = expected[k];
    SCOPED_TRACE(std::to_string(size) + " px, " + std::to_string(bits) + " bits");
    const std::size_t entry = 6 + 16 * k;
    // The size field is one byte, so 256 is stored as 0; the mask gives that and leaves the
    // smaller sizes alone.
    EXPECT_EQ(b[entry], size & 0xFF);
    EXPECT_EQ(b[entry + 1], size & 0xFF);
    EXPECT_EQ(b[entry + 2], bits == 4 ? 16 : 0) << "colours";
    EXPECT_EQ(U16le(b, entry + 4), 1u) << "planes";
    EXPECT_EQ(U16le(b, entry + 6), static_cast<unsigned>(bits));
    const std::size_t length = U32le(b, entry + 8), offset = U32le(b, entry + 12);
    ASSERT_EQ(offset, next) << "images one after another";
    ASSERT_LE(offset + length, b.size());
    next = offset + length;
    const Bytes image(b.begin() + static_cast<std::ptrdiff_t>(offset),
                      b.begin() + static_cast<std::ptrdiff_t>(offset + length));
    if (bits == 4) {
      // Dropping the 22 bytes of directory and entry from the window's single-image icon leaves
      // just its image, which must match byte for byte.
      EXPECT_EQ(image, Bytes(classic.begin() + 22, classic.end())) << "the window's image";
      continue;
    }
    const Decoded drawn = DecodePng(Asset(DesktopIconName(size)));
    ASSERT_EQ(drawn.width, size);
    if (size == 256) {
      // A PNG's signature has 'P' as its second byte, which tells this image from the plain
      // bitmaps at the other sizes. Decoded pixels are compared, so the two files may be
      // compressed differently.
      ASSERT_EQ(image[1], 'P');
      EXPECT_EQ(DecodePng(image).pixels, drawn.pixels);
      continue;
    }
    ASSERT_EQ(U32le(image, 0), 40u);
    EXPECT_EQ(U32le(image, 4), static_cast<unsigned>(size));
    EXPECT_EQ(U32le(image, 8), static_cast<unsigned>(2 * size)) << "colour and mask";
    EXPECT_EQ(U16le(image, 14), 32u);
    // Only the mask may need padding, as 32-bit pixels fill whole words: a 24-pixel mask row takes
    // 3 bytes of bits and is stored in 4.
    const std::size_t maskRow = (static_cast<std::size_t>(size) + 31) / 32 * 4;
    const std::size_t pixels = 40, mask = pixels + static_cast<std::size_t>(size * size) * 4;
    ASSERT_EQ(image.size(), mask + maskRow * static_cast<std::size_t>(size));
    int wrong = 0, wrongMask = 0;
    for (int y = 0; y < size; ++y) {
      // The drawing is held top row first and the icon bottom row first, so at 16 pixels y = 0 is
      // compared with stored row 15. Colour and mask rows are both flipped.
      const std::size_t row = static_cast<std::size_t>(size - 1 - y);  // bottom-up
      for (int x = 0; x < size; ++x) {
        const unsigned char* want = drawn.At(x, y);
        const std::size_t column = static_cast<std::size_t>(x);
        const unsigned char* bgra =
            &image[pixels + (row * static_cast<std::size_t>(size) + column) * 4];
        if (bgra[0] != want[2] || bgra[1] != want[1] || bgra[2] != want[0] || bgra[3] != want[3])
          ++wrong;
        // The leftmost pixel is the highest bit: column 10 is in byte 1 under 0x80 >> 2 = 0x20.
        const bool transparent =
            (image[mask + row * maskRow + column / 8] & (0x80u >> (column % 8))) != 0;
        // The mask bit belongs to fully clear pixels alone; a partly transparent edge pixel must
        // leave it unset and rely on its alpha.
        if (transparent != (want[3] == 0)) ++wrongMask;
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels unlike the drawing";
    EXPECT_EQ(wrongMask, 0) << "mask bits unlike the drawing's clear pixels";
  }
  // With the check on each offset, this shows the images fill the file with no gap and no tail.
  EXPECT_EQ(next, b.size()) << "nothing after the images";
}

TEST(AssetGenerator, RemakesTheCommittedFiles) {
  // The process id keeps test runs going on at the same time from writing into each other's
  // directory.
  const fs::path dir = fs::temp_directory_path() / ("drel-artgen-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string command = std::string(DREL_ARTGEN) + " " + dir.string();
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::vector<std::string> files = {"drel.ico", "drel-file.ico", "drel-window.ico"};
  for (std::size_t k = 0; k < drel::kHandSizes.size(); ++k) files.push_back(drel::HandFileName(k));
  // Icons and cursors must come out byte for byte; the JPEGs and PNGs below are compared after
  // decoding, because different encoder builds can write the same picture as different bytes.
  for (const std::string& name : files) EXPECT_EQ(Read(dir / name), Read(Asset(name))) << name;
  for (const std::string& picture : PictureNames()) {
    const std::string name = picture + ".jpg";
    const Decoded fresh = DecodeJpeg(Read(dir / name));
    const Decoded committed = DecodeJpeg(Read(Asset(name)));
    ASSERT_EQ(fresh.pixels.size(), committed.pixels.size()) << name;
    for (std::size_t k = 0; k < fresh.pixels.size(); ++k) {
      // Up to 3 levels a channel are allowed, as JPEG encoders may round differently. The size
      // check before the loop keeps the index inside both buffers.
      ASSERT_LE(std::abs(fresh.pixels[k] - committed.pixels[k]), 3) << name << " byte " << k;
    }
  }
  for (int size : kDesktopSizes) {
    const std::string name = DesktopIconName(size);
    EXPECT_EQ(DecodePng(dir / name).pixels, DecodePng(Asset(name)).pixels) << name;
  }
  EXPECT_EQ(Read(dir / "drel.svg"), Read(Asset("drel.svg")));
  // Where this machine's encoder remade a JPEG to the byte, its decoded bitmap follows it.
  for (const std::string& name : PictureNames()) {
    // A bitmap holds its JPEG's decoded pixels, so once the JPEG's bytes differ the bitmap may
    // too, and the comparison would say nothing about the generator.
    if (Read(dir / (name + ".jpg")) != Read(Asset(name + ".jpg"))) continue;
    EXPECT_EQ(Read(dir / (name + ".bmp")), Read(Asset(name + ".bmp"))) << name;
  }
  fs::remove_all(dir);
}

}  // namespace
