// Separable resampling in fixed point: the weights are whole numbers summing to 1 << 14 for
// every output pixel, so a flat area stays flat and nothing depends on a platform's rounding of
// a sum.
#include "controls/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace drel {
namespace {

constexpr int kWeightBits = 14;
constexpr int kOne = 1 << kWeightBits;

// Keys' cubic with a = -1/2.
double CatmullRom(double t) {
  t = std::fabs(t);
  if (t < 1) return 1.5 * t * t * t - 2.5 * t * t + 1;
  if (t < 2) return -0.5 * t * t * t + 2.5 * t * t - 4 * t + 2;
  return 0;
}

// For each output pixel along an axis: the first source pixel it reads and its weights.
struct Taps {
  std::vector<int> first;
  std::vector<int> count;
  std::vector<int> index;   // the source pixel of each weight, edges extended
  std::vector<int> weight;  // summing to kOne for each output pixel
};

Taps TapsFor(int from, int to) {
  Taps taps;
  const double ratio = static_cast<double>(from) / to;
  const double widen = std::max(1.0, ratio);
  const double reach = 2 * widen;
  std::vector<double> raw;
  for (int i = 0; i < to; ++i) {
    const double centre = (i + 0.5) * ratio - 0.5;
    const int low = static_cast<int>(std::floor(centre - reach)) + 1;
    const int high = static_cast<int>(std::floor(centre + reach));
    raw.clear();
    double sum = 0;
    for (int j = low; j <= high; ++j) {
      raw.push_back(CatmullRom((j - centre) / widen));
      sum += raw.back();
    }
    taps.first.push_back(static_cast<int>(taps.index.size()));
    taps.count.push_back(high - low + 1);
    int given = 0, largest = 0;
    for (int j = low; j <= high; ++j) {
      const auto k = static_cast<std::size_t>(j - low);
      const int w = static_cast<int>(std::lround(raw[k] / sum * kOne));
      taps.index.push_back(std::clamp(j, 0, from - 1));
      taps.weight.push_back(w);
      given += w;
      if (w > taps.weight[static_cast<std::size_t>(taps.first.back() + largest)]) {
        largest = j - low;
      }
    }
    // What rounding lost or added goes to the heaviest weight.
    taps.weight[static_cast<std::size_t>(taps.first.back() + largest)] += kOne - given;
  }
  return taps;
}

}  // namespace

std::vector<std::uint8_t> Resample(const PixelRows& from, int toWidth, int toHeight) {
  const std::ptrdiff_t stride = PaddedStride(toWidth);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(stride * toHeight));
  if (from.width == toWidth && from.height == toHeight) {
    for (int y = 0; y < toHeight; ++y) {
      std::memcpy(out.data() + y * stride, from.pixels + y * from.stride,
                  static_cast<std::size_t>(toWidth) * 3);
    }
    return out;
  }
  const Taps across = TapsFor(from.width, toWidth);
  const Taps down = TapsFor(from.height, toHeight);
  // Across first, into whole numbers that may overshoot a byte's range by the filter's lobes.
  const auto rowLength = static_cast<std::size_t>(toWidth) * 3;
  std::vector<int> across_rows(static_cast<std::size_t>(from.height) * rowLength);
  for (int y = 0; y < from.height; ++y) {
    const std::uint8_t* row = from.pixels + y * from.stride;
    int* to = across_rows.data() + static_cast<std::size_t>(y) * rowLength;
    for (int x = 0; x < toWidth; ++x) {
      const auto first = static_cast<std::size_t>(across.first[static_cast<std::size_t>(x)]);
      const int count = across.count[static_cast<std::size_t>(x)];
      int sum[3] = {kOne / 2, kOne / 2, kOne / 2};
      for (int k = 0; k < count; ++k) {
        const int w = across.weight[first + static_cast<std::size_t>(k)];
        const std::uint8_t* p = row + across.index[first + static_cast<std::size_t>(k)] * 3;
        sum[0] += w * p[0];
        sum[1] += w * p[1];
        sum[2] += w * p[2];
      }
      for (int c = 0; c < 3; ++c) to[x * 3 + c] = sum[c] >> kWeightBits;
    }
  }
  for (int y = 0; y < toHeight; ++y) {
    const auto first = static_cast<std::size_t>(down.first[static_cast<std::size_t>(y)]);
    const int count = down.count[static_cast<std::size_t>(y)];
    std::uint8_t* to = out.data() + y * stride;
    for (std::size_t b = 0; b < rowLength; ++b) {
      int sum = kOne / 2;
      for (int k = 0; k < count; ++k) {
        const auto source =
            static_cast<std::size_t>(down.index[first + static_cast<std::size_t>(k)]);
        sum +=
            down.weight[first + static_cast<std::size_t>(k)] * across_rows[source * rowLength + b];
      }
      to[b] = static_cast<std::uint8_t>(std::clamp(sum >> kWeightBits, 0, 255));
    }
  }
  return out;
}

}  // namespace drel
