// Resampling a picture to a size none of its drawings has.
#include "controls/resample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace drel {
namespace {

struct Picture {
  int width, height;
  std::vector<std::uint8_t> bytes;  // rows padded
  PixelRows Rows() const { return {bytes.data(), width, height, PaddedStride(width)}; }
  const std::uint8_t* At(int x, int y) const {
    return bytes.data() + y * PaddedStride(width) + x * 3;
  }
};

template <typename Paint>
Picture Painted(int width, int height, Paint paint) {
  Picture p{width, height,
            std::vector<std::uint8_t>(static_cast<std::size_t>(PaddedStride(width) * height))};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* at = p.bytes.data() + y * PaddedStride(width) + x * 3;
      paint(x, y, at);
    }
  }
  return p;
}

Picture Resampled(const Picture& from, int width, int height) {
  return {width, height, Resample(from.Rows(), width, height)};
}

struct Size {
  int width, height;
};
constexpr Size kFrom{45, 30};
// Shrunk by a little and by much, enlarged by a little and by much, and across only.
constexpr Size kTo[] = {{40, 27}, {9, 6}, {56, 37}, {225, 150}, {90, 30}};

TEST(Resample, AFlatPictureStaysFlatAtEverySize) {
  const Picture flat = Painted(kFrom.width, kFrom.height, [](int, int, std::uint8_t* p) {
    p[0] = 12, p[1] = 200, p[2] = 255;
  });
  for (const Size to : kTo) {
    const Picture out = Resampled(flat, to.width, to.height);
    ASSERT_EQ(out.bytes.size(), static_cast<std::size_t>(PaddedStride(to.width) * to.height));
    for (int y = 0; y < to.height; ++y) {
      for (int x = 0; x < to.width; ++x) {
        const std::uint8_t* p = out.At(x, y);
        ASSERT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{12, 200, 255}))
            << to.width << "x" << to.height << " at " << x << "," << y;
      }
    }
  }
}

TEST(Resample, TheSameSizeIsACopy) {
  const Picture noise = Painted(kFrom.width, kFrom.height, [](int x, int y, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(x * 37 + y * 11), p[1] = static_cast<std::uint8_t>(x * y),
    p[2] = static_cast<std::uint8_t>(y * 53);
  });
  const Picture out = Resampled(noise, kFrom.width, kFrom.height);
  for (int y = 0; y < kFrom.height; ++y) {
    for (int x = 0; x < kFrom.width; ++x) {
      for (int c = 0; c < 3; ++c) ASSERT_EQ(out.At(x, y)[c], noise.At(x, y)[c]) << x << "," << y;
    }
  }
}

// A smooth ramp lands where the sizes' ratio puts each pixel's centre, to a step of the ramp; the
// channels keep their own ramps.
TEST(Resample, ARampLandsWhereTheRatioPutsEachPixel) {
  const Picture ramp = Painted(kFrom.width, kFrom.height, [](int x, int y, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(40 + 4 * x), p[1] = static_cast<std::uint8_t>(30 + 5 * y),
    p[2] = 7;
  });
  for (const Size to : kTo) {
    const Picture out = Resampled(ramp, to.width, to.height);
    const double across = static_cast<double>(kFrom.width) / to.width;
    const double down = static_cast<double>(kFrom.height) / to.height;
    // Away from the edges, where the edge pixels extended bend the ramp.
    for (int y = 0; y < to.height; ++y) {
      const double sy = (y + 0.5) * down - 0.5;
      if (sy < 2 * down + 1 || sy > kFrom.height - 2 * down - 2) continue;
      for (int x = 0; x < to.width; ++x) {
        const double sx = (x + 0.5) * across - 0.5;
        if (sx < 2 * across + 1 || sx > kFrom.width - 2 * across - 2) continue;
        const std::uint8_t* p = out.At(x, y);
        EXPECT_LE(std::abs(p[0] - (40 + 4 * sx)), 1.0) << to.width << " at " << x;
        EXPECT_LE(std::abs(p[1] - (30 + 5 * sy)), 1.0) << to.height << " at " << y;
        EXPECT_EQ(p[2], 7);
      }
    }
  }
}

// Shrinking averages: a fine checkerboard halved is its mean grey, not a pattern of beats.
TEST(Resample, ShrinkingAFinePatternGivesItsMean) {
  const Picture checks = Painted(80, 80, [](int x, int y, std::uint8_t* p) {
    const std::uint8_t v = (x + y) % 2 == 0 ? 0 : 200;
    p[0] = p[1] = p[2] = v;
  });
  const Picture out = Resampled(checks, 27, 27);
  for (int y = 3; y < 24; ++y) {
    for (int x = 3; x < 24; ++x) EXPECT_NEAR(out.At(x, y)[0], 100, 12) << x << "," << y;
  }
}

}  // namespace
}  // namespace drel
