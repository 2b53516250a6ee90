// JPEG decoding for tests that compare pictures with what they expect.
#pragma once

#include <jpeglib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace drel::testing {

// Turns JPEG data, from memory or a file, into a plain RGB pixel array that a test can index by
// position.
struct DecodedImage {
  int width = 0, height = 0, channels = 0;
  std::vector<unsigned char> pixels;  // row-major, channels bytes a pixel
  const unsigned char* At(int x, int y) const {
    return &pixels[static_cast<std::size_t>((y * width + x) * channels)];
  }
};

inline DecodedImage DecodeJpeg(const std::vector<unsigned char>& data) {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);
  // Must be set between reading the header and starting: it makes libjpeg deliver three bytes a
  // pixel, which the sizes below count on.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  // The output dimensions are read only now, because starting the decompression settles them.
  DecodedImage d{
      static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), 3, {}};
  d.pixels.resize(static_cast<std::size_t>(d.width * d.height * 3));
  // libjpeg advances output_scanline itself as it delivers rows, so the loop needs no counter and
  // row follows it.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &d.pixels[static_cast<std::size_t>(cinfo.output_scanline) *
                             static_cast<std::size_t>(d.width) * 3];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return d;
}

inline DecodedImage DecodeJpegFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return DecodeJpeg(std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace drel::testing
