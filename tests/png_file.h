// PNG files of RGB pixels for tests that keep reference pictures.
#pragma once

#include <png.h>

#include <optional>
#include <string>
#include <vector>

namespace drel::testing {

// Carries pictures between PNG files and packed 0xRRGGBB numbers through libpng's simplified
// interface. Reading gives no picture on failure and writing gives false. Equality covers the
// sizes too, so 2x3 and 3x2 pictures with the same pixels differ.
struct RgbPicture {
  int width = 0, height = 0;
  std::vector<unsigned long> pixels;  // 0xRRGGBB, row-major
  bool operator==(const RgbPicture&) const = default;
};

inline std::optional<RgbPicture> ReadPng(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // Must be set before PNG_IMAGE_SIZE, which works out the buffer from it: three bytes a pixel.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
  RgbPicture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (std::size_t k = 0; k + 2 < bytes.size(); k += 3) {
    // Bytes 12, 34, 56 in hex become 0x123456; WritePng splits them in the same order.
    picture.pixels.push_back((static_cast<unsigned long>(bytes[k]) << 16) |
                             (static_cast<unsigned long>(bytes[k + 1]) << 8) | bytes[k + 2]);
  }
  return picture;
}

// The picture must hold width times height pixels, since libpng gets only a pointer and reads as
// much as the sizes call for.
inline bool WritePng(const std::string& path, const RgbPicture& picture) {
  std::vector<png_byte> bytes;
  for (unsigned long p : picture.pixels) {
    bytes.push_back(static_cast<png_byte>(p >> 16));
    bytes.push_back(static_cast<png_byte>(p >> 8));
    bytes.push_back(static_cast<png_byte>(p));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

}  // namespace drel::testing
