// Icon and cursor file decoding: ICONDIR, one entry, BITMAPINFOHEADER, palette, colour bitmap,
// and the one-bit transparency mask, both stored bottom-up. Every offset and count in the file is
// checked against the bytes there are before it is used; anything else is refused whole.
#include "window/icon_file.h"

namespace drel {
namespace {

constexpr std::size_t kDirectory = 6;    // reserved, type, image count
constexpr std::size_t kEntry = 16;       // the first image's directory entry
constexpr std::size_t kInfoHeader = 40;  // BITMAPINFOHEADER
constexpr std::uint32_t kMaxSide = 256;  // the largest image the format describes
constexpr std::uint32_t kMaxColors = 256;

std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | (b[at + 1] << 8));
}
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
  return U16(b, at) | (U16(b, at + 2) << 16);
}

// Whether count bytes from at lie inside the file; written so that neither sum can wrap.
bool Holds(std::span<const std::uint8_t> b, std::size_t at, std::size_t count) {
  return at <= b.size() && count <= b.size() - at;
}

bool SupportedDepth(std::uint32_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// Bytes in one row of a bitmap: rows are padded to whole 32-bit words. Small for any width and
// depth that passed the checks (at most 1024).
std::size_t RowBytes(std::uint32_t width, std::uint32_t bits) {
  return ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
}

}  // namespace

std::optional<IconImage> ReadIconFile(std::span<const std::uint8_t> b) {
  if (!Holds(b, 0, kDirectory + kEntry) || U16(b, 0) != 0) return std::nullopt;
  const std::uint32_t type = U16(b, 2);
  if ((type != 1 && type != 2) || U16(b, 4) < 1) return std::nullopt;

  const std::size_t offset = U32(b, 18);
  if (!Holds(b, offset, kInfoHeader)) return std::nullopt;
  const std::uint32_t headerSize = U32(b, offset);
  const std::uint32_t width = U32(b, offset + 4);
  const std::uint32_t height = U32(b, offset + 8) / 2;  // colour and mask together
  const std::uint32_t bits = U16(b, offset + 14);
  if (headerSize < kInfoHeader || !Holds(b, offset, headerSize)) return std::nullopt;
  if (U32(b, offset + 16) != 0 || !SupportedDepth(bits)) return std::nullopt;
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;

  // A palette of at most 2^bits entries for the indexed depths; the deep ones may carry one too,
  // which is skipped.
  std::uint32_t colors = U32(b, offset + 32);
  if (bits <= 8) {
    if (colors == 0) colors = 1u << bits;
    if (colors > (1u << bits)) return std::nullopt;
  } else if (colors > kMaxColors) {
    return std::nullopt;
  }
  const std::size_t palette = offset + headerSize;
  if (!Holds(b, palette, std::size_t{colors} * 4)) return std::nullopt;
  const std::size_t pixels = palette + std::size_t{colors} * 4;
  const std::size_t colorRow = RowBytes(width, bits);
  if (!Holds(b, pixels, colorRow * height)) return std::nullopt;
  const std::size_t mask = pixels + colorRow * height;
  const std::size_t maskRow = RowBytes(width, 1);
  if (!Holds(b, mask, maskRow * height)) return std::nullopt;

  IconImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  if (type == 2) {
    image.hotX = static_cast<int>(U16(b, 10));
    image.hotY = static_cast<int>(U16(b, 12));
  }
  image.rgba.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::size_t row = pixels + colorRow * (height - 1 - y);
    const std::size_t maskAt = mask + maskRow * (height - 1 - y);
    for (std::uint32_t x = 0; x < width; ++x) {
      std::uint8_t r = 0, g = 0, bl = 0, a = 255;
      if (bits <= 8) {
        // 1, 4 and 8 divide a byte, so a pixel never straddles two; the first is the high bits.
        const std::size_t bitIndex = static_cast<std::size_t>(x) * bits;
        const auto shift = static_cast<std::uint32_t>(8 - bits - bitIndex % 8);
        const std::uint32_t index =
            (static_cast<std::uint32_t>(b[row + bitIndex / 8]) >> shift) & ((1u << bits) - 1);
        const std::size_t entry = palette + (index < colors ? index : 0) * 4;
        bl = b[entry];
        g = b[entry + 1];
        r = b[entry + 2];
      } else {
        const std::size_t at = row + static_cast<std::size_t>(x) * (bits / 8);
        bl = b[at];
        g = b[at + 1];
        r = b[at + 2];
        if (bits == 32) a = b[at + 3];
      }
      const bool masked = ((b[maskAt + x / 8] >> (7 - x % 8)) & 1) != 0;
      if (masked) {
        const bool xorPixel = (r | g | bl) != 0;
        a = xorPixel ? 96 : 0;
        r = g = bl = 0;
      }
      std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = r;
      p[1] = g;
      p[2] = bl;
      p[3] = a;
    }
  }
  return image;
}

}  // namespace drel
