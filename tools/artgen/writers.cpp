// JPEG through libjpeg, PNG through libpng, icon and cursor files by hand (no common library
// writes 4-bit icons).
#include <cstdio>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

#include "tools/artgen/image.h"

namespace artgen {

const std::array<Color, 16> kStandardPalette = {{{0, 0, 0},
                                                 {128, 0, 0},
                                                 {0, 128, 0},
                                                 {128, 128, 0},
                                                 {0, 0, 128},
                                                 {128, 0, 128},
                                                 {0, 128, 128},
                                                 {192, 192, 192},
                                                 {128, 128, 128},
                                                 {255, 0, 0},
                                                 {0, 255, 0},
                                                 {255, 255, 0},
                                                 {0, 0, 255},
                                                 {255, 0, 255},
                                                 {0, 255, 255},
                                                 {255, 255, 255}}};

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenForWriting(const std::string& path) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot write " + path);
  return file;
}

void Put16(std::ofstream& out, unsigned v) {
  out.put(static_cast<char>(v & 0xFF));
  out.put(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::ofstream& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

void WriteJpeg(const std::string& path, const Image& image, int dotsPerInch, int quality) {
  File file = OpenForWriting(path);
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file.get());
  cinfo.image_width = static_cast<JDIMENSION>(image.width);
  cinfo.image_height = static_cast<JDIMENSION>(image.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.write_JFIF_header = TRUE;
  cinfo.JFIF_major_version = 1;
  cinfo.JFIF_minor_version = 1;
  cinfo.density_unit = 1;  // dots per inch
  cinfo.X_density = static_cast<UINT16>(dotsPerInch);
  cinfo.Y_density = static_cast<UINT16>(dotsPerInch);
  // 4:2:0: luma sampled 2 x 2, both chroma components once.
  cinfo.comp_info[0].h_samp_factor = 2;
  cinfo.comp_info[0].v_samp_factor = 2;
  for (int c = 1; c < 3; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  cinfo.optimize_coding = FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(image.width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < image.width; ++x) {
      const Color& c = image.at(x, y);
      row[static_cast<std::size_t>(x) * 3] = c.r;
      row[static_cast<std::size_t>(x) * 3 + 1] = c.g;
      row[static_cast<std::size_t>(x) * 3 + 2] = c.b;
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
}

void WriteIconFile(const std::string& path, const PalettedIcon& icon, int type, int hotX,
                   int hotY) {
  std::ofstream out(path, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + path);
  constexpr unsigned kXorBytes = 32 * 16;  // 4 bits a pixel, rows already 4-byte aligned
  constexpr unsigned kAndBytes = 32 * 4;
  constexpr unsigned kImageBytes = 40 + 16 * 4 + kXorBytes + kAndBytes;
  // ICONDIR and its one entry.
  Put16(out, 0);
  Put16(out, static_cast<unsigned>(type));
  Put16(out, 1);
  out.put(32);
  out.put(32);
  out.put(16);
  out.put(0);
  Put16(out, type == 2 ? static_cast<unsigned>(hotX) : 1);  // planes, or the hot spot's x
  Put16(out, type == 2 ? static_cast<unsigned>(hotY) : 4);  // bits a pixel, or its y
  Put32(out, kImageBytes);
  Put32(out, 6 + 16);
  // BITMAPINFOHEADER: the height counts the colour and mask bitmaps together.
  Put32(out, 40);
  Put32(out, 32);
  Put32(out, 64);
  Put16(out, 1);
  Put16(out, 4);
  Put32(out, 0);
  Put32(out, kXorBytes + kAndBytes);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 16);
  Put32(out, 0);
  for (const Color& c : kStandardPalette) {
    out.put(static_cast<char>(c.b));
    out.put(static_cast<char>(c.g));
    out.put(static_cast<char>(c.r));
    out.put(0);
  }
  for (int y = 31; y >= 0; --y) {  // bottom-up
    for (int x = 0; x < 32; x += 2) {
      const auto& row = icon.index[static_cast<std::size_t>(y)];
      out.put(static_cast<char>((row[static_cast<std::size_t>(x)] << 4) |
                                row[static_cast<std::size_t>(x + 1)]));
    }
  }
  for (int y = 31; y >= 0; --y) {
    for (int byte = 0; byte < 4; ++byte) {
      unsigned bits = 0;
      for (int bit = 0; bit < 8; ++bit) {
        if (icon.mask[static_cast<std::size_t>(y)][static_cast<std::size_t>(byte * 8 + bit)])
          bits |= 0x80u >> bit;
      }
      out.put(static_cast<char>(bits));
    }
  }
}

void WritePng(const std::string& path, const RgbaImage& image) {
  File file = OpenForWriting(path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot encode " + path);
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    // Rgba is four bytes in PNG's own order.
    const Rgba* row = &image.pixels[static_cast<std::size_t>(y * image.width)];
    png_write_row(png, reinterpret_cast<png_const_bytep>(row));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace artgen
