// The icon and cursor reader: the program's own files, every depth it reads, and files it must
// refuse, down to a seeded run of random damage.
#include "window/icon_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace drel {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}

// Where the fields sit in a file the writer below makes (and in the program's own files).
constexpr std::size_t kReserved = 0, kType = 2, kCount = 4, kHotX = 10, kHotY = 12, kOffset = 18;
constexpr std::size_t kInfo = 22;
constexpr std::size_t kHeaderSize = kInfo, kWidth = kInfo + 4, kHeight = kInfo + 8,
                      kBits = kInfo + 14, kCompression = kInfo + 16, kColors = kInfo + 32;

// The colour the writer gives a pixel: palette index (x + 2y) mod the palette, whose first entry
// is black. Pixels (0, 0) and (1, 1) are masked, so one shows through and one is an inverted shade.
struct Rgb {
  std::uint8_t r, g, b;
};
int IndexAt(int x, int y, int paletteSize) {
  return (x + 2 * y) % paletteSize;
}
Rgb PaletteColor(int k) {
  if (k == 0) return {0, 0, 0};
  return {static_cast<std::uint8_t>(30 + k), static_cast<std::uint8_t>(20 + k),
          static_cast<std::uint8_t>(10 + k)};
}
bool Masked(int x, int y) {
  return (x == 0 && y == 0) || (x == 1 && y == 1);
}
constexpr std::uint8_t kAlpha32 = 200;

// A well-formed one-image file of the given depth; 3 x 2 so rows need padding and a byte holds
// several pixels.
Bytes WriteIcon(std::uint32_t bits, int width = 3, int height = 2, std::uint16_t type = 1) {
  const int paletteSize = bits <= 8 ? (1 << bits) : 0;
  const int used = bits <= 8 ? (bits == 1 ? 2 : 4) : 4;
  const std::size_t colorRow = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
  const std::size_t maskRow = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
  const std::size_t palette = kInfo + 40;
  const std::size_t pixels = palette + static_cast<std::size_t>(paletteSize) * 4;
  const std::size_t mask = pixels + colorRow * static_cast<std::size_t>(height);
  Bytes b(mask + maskRow * static_cast<std::size_t>(height), 0);
  Put16(b, kType, type);
  Put16(b, kCount, 1);
  b[6] = static_cast<std::uint8_t>(width);
  b[7] = static_cast<std::uint8_t>(height);
  Put32(b, 14, static_cast<std::uint32_t>(b.size() - kInfo));
  Put32(b, kOffset, kInfo);
  Put32(b, kHeaderSize, 40);
  Put32(b, kWidth, static_cast<std::uint32_t>(width));
  Put32(b, kHeight, static_cast<std::uint32_t>(height * 2));
  Put16(b, kInfo + 12, 1);
  Put16(b, kBits, bits);
  for (int k = 0; k < paletteSize; ++k) {
    const Rgb c = PaletteColor(k);
    const std::size_t at = palette + static_cast<std::size_t>(k) * 4;
    b[at] = c.b;
    b[at + 1] = c.g;
    b[at + 2] = c.r;
  }
  for (int y = 0; y < height; ++y) {
    const std::size_t row = pixels + colorRow * static_cast<std::size_t>(height - 1 - y);
    const std::size_t maskAt = mask + maskRow * static_cast<std::size_t>(height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const int index = IndexAt(x, y, used);
      if (bits <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * bits;
        b[row + bit / 8] =
            static_cast<std::uint8_t>(b[row + bit / 8] | (index << (8 - bits - bit % 8)));
      } else {
        const Rgb c = PaletteColor(index);
        const std::size_t at = row + static_cast<std::size_t>(x) * (bits / 8);
        b[at] = c.b;
        b[at + 1] = c.g;
        b[at + 2] = c.r;
        if (bits == 32) b[at + 3] = kAlpha32;
      }
      if (Masked(x, y)) {
        b[maskAt + static_cast<std::size_t>(x) / 8] = static_cast<std::uint8_t>(
            b[maskAt + static_cast<std::size_t>(x) / 8] | (0x80 >> (x % 8)));
      }
    }
  }
  return b;
}

// Decodes from a heap block of exactly the file's size, so the address sanitizer sees any read
// past the end.
std::optional<IconImage> Decode(const Bytes& file) {
  const auto exact = std::make_unique<std::uint8_t[]>(file.size());
  std::copy(file.begin(), file.end(), exact.get());
  return ReadIconFile(std::span<const std::uint8_t>(exact.get(), file.size()));
}

Bytes ReadAsset(const std::string& name) {
  std::ifstream in(DREL_ASSETS_DIR "/" + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(IconFile, ReadsTheProgramsCursorWithItsHotSpotOnTheOpaquePalm) {
  const Bytes file = ReadAsset("hand.cur");
  ASSERT_FALSE(file.empty());
  const auto image = Decode(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 32);
  EXPECT_EQ(image->height, 32);
  EXPECT_EQ(image->hotX, 16);
  EXPECT_EQ(image->hotY, 14);
  EXPECT_EQ(image->rgba[(14u * 32 + 16) * 4 + 3], 255);
  EXPECT_EQ(image->rgba[3], 0) << "the corner is see-through";
}

TEST(IconFile, ReadsTheProgramsIconWithoutAHotSpot) {
  const auto image = Decode(ReadAsset("drel.ico"));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 32);
  EXPECT_EQ(image->height, 32);
  EXPECT_EQ(image->hotX, 0) << "the same field holds the colour planes in an icon";
  EXPECT_EQ(image->hotY, 0);
}

class IconFileDepth : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(IconFileDepth, DecodesEveryPixelAndTheMask) {
  const std::uint32_t bits = GetParam();
  const auto image = Decode(WriteIcon(bits));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->width, 3);
  ASSERT_EQ(image->height, 2);
  ASSERT_EQ(image->rgba.size(), 3u * 2 * 4);
  const int used = bits == 1 ? 2 : 4;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const std::uint8_t* p = &image->rgba[static_cast<std::size_t>(y * 3 + x) * 4];
      const Rgb c = PaletteColor(IndexAt(x, y, used));
      const bool black = c.r == 0 && c.g == 0 && c.b == 0;
      SCOPED_TRACE(::testing::Message() << "pixel " << x << "," << y);
      if (Masked(x, y)) {
        EXPECT_EQ(p[0] | p[1] | p[2], 0);
        EXPECT_EQ(p[3], black ? 0 : 96);
      } else {
        EXPECT_EQ(p[0], c.r);
        EXPECT_EQ(p[1], c.g);
        EXPECT_EQ(p[2], c.b);
        EXPECT_EQ(p[3], bits == 32 ? kAlpha32 : 255);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, IconFileDepth, ::testing::Values(1u, 4u, 8u, 24u, 32u),
                         [](const auto& depth) { return std::to_string(depth.param) + "Bits"; });

TEST(IconFile, ReadsTheLargestSide) {
  const auto image = Decode(WriteIcon(4, 256, 256));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 256);
  EXPECT_EQ(image->height, 256);
}

struct Malformed {
  const char* name;
  std::uint32_t bits;  // the well-formed file it starts from
  void (*damage)(Bytes&);
  bool roomy = false;  // the file grows too, so no shortage of bytes refuses it but the rule
};

// Each starts from a file the reader accepts and breaks one thing.
const Malformed kMalformed[] = {
    {"Empty", 4, [](Bytes& b) { b.clear(); }},
    {"DirectoryCutShort", 4, [](Bytes& b) { b.resize(5); }},
    {"EntryCutShort", 4, [](Bytes& b) { b.resize(kInfo - 1); }},
    {"HeaderCutShort", 4, [](Bytes& b) { b.resize(kInfo + 39); }},
    {"ReservedNotZero", 4, [](Bytes& b) { Put16(b, kReserved, 1); }},
    {"TypeZero", 4, [](Bytes& b) { Put16(b, kType, 0); }},
    {"TypeThree", 4, [](Bytes& b) { Put16(b, kType, 3); }},
    {"ZeroImages", 4, [](Bytes& b) { Put16(b, kCount, 0); }},
    {"OffsetAtTheEnd", 4,
     [](Bytes& b) { Put32(b, kOffset, static_cast<std::uint32_t>(b.size())); }},
    {"OffsetPastTheEnd", 4, [](Bytes& b) { Put32(b, kOffset, 100000); }},
    {"OffsetThatWraps", 4, [](Bytes& b) { Put32(b, kOffset, 0xFFFFFFF0u); }},
    {"HeaderSmallerThanTheInfoHeader", 4, [](Bytes& b) { Put32(b, kHeaderSize, 12); }, true},
    {"HeaderPastTheEnd", 4, [](Bytes& b) { Put32(b, kHeaderSize, 100000); }},
    {"HeaderSizeThatWraps", 4, [](Bytes& b) { Put32(b, kHeaderSize, 0xFFFFFFFFu); }},
    {"ZeroBits", 4, [](Bytes& b) { Put16(b, kBits, 0); }, true},
    {"ThreeBits", 4, [](Bytes& b) { Put16(b, kBits, 3); }, true},
    {"FiveBits", 4, [](Bytes& b) { Put16(b, kBits, 5); }, true},
    {"SevenBits", 4, [](Bytes& b) { Put16(b, kBits, 7); }, true},
    {"SixteenBits", 24, [](Bytes& b) { Put16(b, kBits, 16); }, true},
    {"SixtyFourBits", 32, [](Bytes& b) { Put16(b, kBits, 64); }, true},
    {"RunLengthCompressed", 8, [](Bytes& b) { Put32(b, kCompression, 1); }, true},
    {"BitFields", 32, [](Bytes& b) { Put32(b, kCompression, 3); }, true},
    {"ZeroWidth", 4, [](Bytes& b) { Put32(b, kWidth, 0); }},
    {"ZeroHeight", 4, [](Bytes& b) { Put32(b, kHeight, 1); }},
    {"WidthOver256", 4, [](Bytes& b) { Put32(b, kWidth, 257); }, true},
    {"HeightOver256", 4, [](Bytes& b) { Put32(b, kHeight, 2 * 257); }, true},
    {"NegativeHeight", 4, [](Bytes& b) { Put32(b, kHeight, 0xFFFFFFFCu); }},
    {"NegativeWidth", 4, [](Bytes& b) { Put32(b, kWidth, 0xFFFFFFFDu); }},
    {"ThreeColorsForOneBit", 1, [](Bytes& b) { Put32(b, kColors, 3); }, true},
    {"SeventeenColorsForFourBits", 4, [](Bytes& b) { Put32(b, kColors, 17); }, true},
    {"MoreColorsThanEightBitsHold", 8, [](Bytes& b) { Put32(b, kColors, 257); }, true},
    {"ColorCountThatWraps", 4, [](Bytes& b) { Put32(b, kColors, 0xFFFFFFFFu); }},
    {"ColorCountWhoseBytesWrap", 4, [](Bytes& b) { Put32(b, kColors, 0x40000001u); }, true},
    {"DeepPaletteOver256", 24, [](Bytes& b) { Put32(b, kColors, 257); }, true},
    {"DeepPalettePastTheEnd", 24, [](Bytes& b) { Put32(b, kColors, 200); }},
    {"PaletteCutShort", 8, [](Bytes& b) { b.resize(kInfo + 40 + 255 * 4); }},
    {"PixelsCutShort", 24, [](Bytes& b) { b.resize(kInfo + 40 + 12); }},
    {"MaskCutShort", 4, [](Bytes& b) { b.pop_back(); }},
    {"SizesTooLargeForTheFile", 4,
     [](Bytes& b) {
       Put32(b, kWidth, 256);
       Put32(b, kHeight, 512);
     }},
};

class IconFileMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(IconFileMalformed, IsRefused) {
  Bytes file = WriteIcon(GetParam().bits);
  ASSERT_TRUE(Decode(file)) << "the undamaged file";
  GetParam().damage(file);
  if (GetParam().roomy) file.resize(file.size() + 65536, 0x11);
  EXPECT_FALSE(Decode(file));
}

INSTANTIATE_TEST_SUITE_P(Files, IconFileMalformed, ::testing::ValuesIn(kMalformed),
                         [](const auto& file) { return std::string(file.param.name); });

// Random damage to good files, from a fixed seed so a failure repeats: each result is either
// refused or a whole image of a size the format allows. Under the sanitizers a read outside the
// file or an undefined shift stops the run.
TEST(IconFile, SurvivesRandomDamage) {
  std::vector<Bytes> seeds = {ReadAsset("hand.cur"), ReadAsset("drel.ico")};
  for (std::uint32_t bits : {1u, 4u, 8u, 24u, 32u}) seeds.push_back(WriteIcon(bits));
  const std::uint32_t interesting[] = {0,   1,   2,          3,          4,          7,
                                       16,  17,  40,         255,        256,        257,
                                       512, 513, 0x7FFFFFFF, 0x80000000, 0xFFFFFFF0, 0xFFFFFFFF};
  std::mt19937 random(20261222);
  const auto pick = [&](std::size_t n) {
    return static_cast<std::size_t>(std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
  };
  int decoded = 0, refused = 0;
  for (int round = 0; round < 50000; ++round) {
    Bytes file = seeds[pick(seeds.size())];
    const std::size_t edits = 1 + pick(4);
    for (std::size_t e = 0; e < edits && !file.empty(); ++e) {
      switch (pick(5)) {
        case 0:  // any byte, any value
          file[pick(file.size())] = static_cast<std::uint8_t>(pick(256));
          break;
        case 1: {                               // a header field, a value near a limit
          const std::size_t at = 2 * pick(31);  // the directory, the entry and the info header
          if (at + 4 <= file.size()) Put32(file, at, interesting[pick(std::size(interesting))]);
          break;
        }
        case 2: {
          const std::size_t at = 2 * pick(31);
          if (at + 2 <= file.size()) {
            Put16(file, at, interesting[pick(std::size(interesting))] & 0xFFFF);
          }
          break;
        }
        case 3:  // cut short
          file.resize(pick(file.size()));
          break;
        default:  // grown
          file.resize(file.size() + 1 + pick(64), static_cast<std::uint8_t>(pick(256)));
          break;
      }
    }
    const auto image = Decode(file);
    if (!image) {
      ++refused;
      continue;
    }
    ++decoded;
    ASSERT_GE(image->width, 1);
    ASSERT_LE(image->width, 256);
    ASSERT_GE(image->height, 1);
    ASSERT_LE(image->height, 256);
    ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(image->width * image->height * 4));
  }
  // Both outcomes came up often, so the damage reached the pixel loops as well as the checks.
  EXPECT_GT(decoded, 1000);
  EXPECT_GT(refused, 1000);
}

}  // namespace
}  // namespace drel
