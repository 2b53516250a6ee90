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

// Turns pictures held in memory into files: JPEG, PNG, icon, cursor, 24-bit bitmap and plain text.
// Icons, bitmaps and PNGs are first built whole as a byte vector and then handed to WriteBytes, so
// an exception while encoding comes before the output file is opened; WriteJpeg instead lets
// libjpeg stream into an open file. Icon files are assembled in layers: an image function yields
// one picture's bytes, an IconEntry pairs them with their directory data, and IconFile joins the
// entries. The palette's order is part of the format, because the pixels of a 16-colour image are
// stored as positions in it.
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

// Lets unique_ptr close the stream on each way out, exceptions included. unique_ptr skips its
// deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenForWriting(const std::string& path) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot write " + path);
  return file;
}

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as icon and bitmap files store their numbers, whatever the byte order of the
// machine: 0x1234 is written as 34 12. Bits above the sixteenth are dropped.
void Put16(Bytes& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(Bytes& out, unsigned v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // One test covers both steps: a stream that failed to open is still in a failed state after the
  // write.
  if (!out) throw std::runtime_error("cannot write " + path);
}

// BITMAPINFOHEADER of an icon image: the height counts the colour and mask bitmaps together.
void PutBitmapHeader(Bytes& out, int size, int bitsPerPixel, unsigned imageBytes, int colours) {
  Put32(out, 40);
  Put32(out, static_cast<unsigned>(size));
  Put32(out, static_cast<unsigned>(2 * size));
  Put16(out, 1);
  Put16(out, static_cast<unsigned>(bitsPerPixel));
  Put32(out, 0);
  Put32(out, imageBytes);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, static_cast<unsigned>(colours));
  Put32(out, 0);
}

// The transparency mask, bottom-up, one bit a pixel, rows padded to four bytes.
template <typename Transparent>
void PutMask(Bytes& out, int size, Transparent transparent) {
  // Rounds up to whole 32-bit words: a side of 32 gives 4 bytes a row, while 48 gives 79 / 32 * 4
  // = 8, of which 6 hold pixels.
  const int rowBytes = (size + 31) / 32 * 4;
  for (int y = size - 1; y >= 0; --y) {
    for (int byte = 0; byte < rowBytes; ++byte) {
      unsigned bits = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int x = byte * 8 + bit;
        // The leftmost pixel takes the highest bit, so x = 10 sets 0x20 in byte 1. The test of x
        // comes first so that padding bits stay 0 and the callback is never asked for a pixel
        // beyond the row.
        if (x < size && transparent(x, y)) bits |= 0x80u >> bit;
      }
      out.push_back(static_cast<std::uint8_t>(bits));
    }
  }
}

// The image in the standard palette, as icon and cursor files hold it.
Bytes PalettedImage(const PalettedIcon& icon) {
  Bytes out;
  const int size = icon.size;
  const auto xorBytes = static_cast<unsigned>(size * size / 2);  // 4 bits a pixel
  // Must agree with the row size PutMask works out for itself. For a side of 32 the colours take
  // 512 bytes and the mask 128, so the header states 640; the header and the palette are not
  // counted in it.
  const auto andBytes = static_cast<unsigned>((size + 31) / 32 * 4 * size);
  PutBitmapHeader(out, size, 4, xorBytes + andBytes, 16);
  for (const Color& c : kStandardPalette) {
    // Palette entries are four bytes in the order blue, green, red, zero, so {128, 0, 0} goes out
    // as 0, 0, 128, 0.
    out.insert(out.end(), {c.b, c.g, c.r, 0});
  }
  for (int y = size - 1; y >= 0; --y) {  // bottom-up
    for (int x = 0; x < size; x += 2) {
      // The left pixel goes in the high half of the byte: indices 1 and 15 give 0x1F. Indices have
      // to stay within 0 to 15, as a larger one on the right would spill into its neighbour's
      // half. The even side keeps x + 1 inside the row.
      out.push_back(static_cast<std::uint8_t>((icon.IndexAt(x, y) << 4) | icon.IndexAt(x + 1, y)));
    }
  }
  PutMask(out, size, [&icon](int x, int y) { return icon.MaskAt(x, y); });
  return out;
}

// A true-colour image with its alpha, and a mask for systems that ignore the alpha.
Bytes TrueColourImage(const RgbaImage& image) {
  Bytes out;
  // The width serves as the height too, so the image has to be square.
  const int size = image.width;
  const auto at = [&image, size](int x, int y) {
    return image.pixels[static_cast<std::size_t>(y * size + x)];
  };
  const unsigned maskBytes = static_cast<unsigned>((size + 31) / 32 * 4 * size);
  PutBitmapHeader(out, size, 32, static_cast<unsigned>(size * size * 4) + maskBytes, 0);
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      const Rgba p = at(x, y);
      out.insert(out.end(), {p.b, p.g, p.r, p.a});
    }
  }
  // Only fully transparent pixels are masked out; one with an alpha of 1 already counts as opaque
  // in the mask.
  PutMask(out, size, [&at](int x, int y) { return at(x, y).a == 0; });
  return out;
}

// One picture with what the directory says about it. `image` already holds the encoded bytes, and
// `colours` is 0 for pictures without a palette.
struct IconEntry {
  int size, bitsPerPixel, colours;
  Bytes image;
  int hotX = 0, hotY = 0;
};

// ICONDIR with one entry an image, then the images. type 1: icon; type 2: cursor.
Bytes IconFile(int type, const std::vector<IconEntry>& entries) {
  Bytes out;
  Put16(out, 0);
  Put16(out, static_cast<unsigned>(type));
  Put16(out, static_cast<unsigned>(entries.size()));
  // The first image starts right after the directory. With two entries that is 6 + 32 = 38, and if
  // the first image has 744 bytes the second starts at 782. The images must therefore be appended
  // in the same order as their entries.
  unsigned offset = static_cast<unsigned>(6 + 16 * entries.size());
  for (const IconEntry& e : entries) {
    out.push_back(static_cast<std::uint8_t>(e.size & 0xFF));  // 256 is written as 0
    out.push_back(static_cast<std::uint8_t>(e.size & 0xFF));
    out.push_back(static_cast<std::uint8_t>(e.colours));
    out.push_back(0);
    // Planes and bits a pixel, or a cursor's hot spot.
    Put16(out, static_cast<unsigned>(type == 2 ? e.hotX : 1));
    Put16(out, static_cast<unsigned>(type == 2 ? e.hotY : e.bitsPerPixel));
    Put32(out, static_cast<unsigned>(e.image.size()));
    Put32(out, offset);
    offset += static_cast<unsigned>(e.image.size());
  }
  for (const IconEntry& e : entries) out.insert(out.end(), e.image.begin(), e.image.end());
  return out;
}

Bytes EncodePng(const RgbaImage& image) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here, so this must be set before the calls that follow
  // it. The structures are freed before the exception leaves.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("cannot encode a PNG");
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
        // Appends each chunk libpng hands over, so the PNG collects in `out` and can go into an
        // icon as easily as into a file of its own.
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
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
  return out;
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
  // Has to follow the input colour space, from which it derives its settings, and precede the
  // lines below, since it would overwrite the density and sampling they choose.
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
  // libjpeg advances next_scanline with each row written, so the loop needs no counter of its own.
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

void WriteDecodedBitmap(const std::string& jpegPath, const std::string& path) {
  File jpeg(std::fopen(jpegPath.c_str(), "rb"));
  if (!jpeg) throw std::runtime_error("cannot read " + jpegPath);
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, jpeg.get());
  jpeg_read_header(&cinfo, TRUE);
  // Takes effect only between reading the header, which sets a default, and starting the
  // decompression.
  cinfo.out_color_space = JCS_RGB;  // and the library's default decoding, as the toolkit's
  jpeg_start_decompress(&cinfo);
  const unsigned width = cinfo.output_width, height = cinfo.output_height;
  // Rows are padded to four bytes: a width of 101 needs 303 and gets 304.
  const unsigned stride = (width * 3 + 3) / 4 * 4;
  constexpr unsigned kPixelsAt = 56;  // past both headers, on a 4-byte boundary
  Bytes out = {'B', 'M'};             // BITMAPFILEHEADER
  Put32(out, kPixelsAt + stride * height);
  Put32(out, 0);
  Put32(out, kPixelsAt);
  // BITMAPINFOHEADER: a negative height puts the rows top-down, as a decoder delivers them.
  Put32(out, 40);
  Put32(out, width);
  // Unsigned wrap-around yields the two's complement bits of the negative height: 100 becomes
  // 0xFFFFFF9C.
  Put32(out, 0u - height);
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // BI_RGB
  Put32(out, stride * height);
  // An inch is 254 tenths of a millimetre, so 96 dots per inch give 960000 / 254 = 3779, rounded
  // down. Any other density unit leaves the resolution unstated as 0.
  const unsigned perMetre = cinfo.density_unit == 1 ? cinfo.X_density * 10000u / 254u : 0;
  Put32(out, perMetre);
  Put32(out, perMetre);
  Put32(out, 0);
  Put32(out, 0);
  // The headers take 14 + 40 = 54 bytes; these two bring the pixels to kPixelsAt.
  Put16(out, 0);
  std::vector<JSAMPLE> rgb(static_cast<std::size_t>(width) * 3);
  // Reused for each row. The loop writes just the first width * 3 bytes, so the padding keeps its
  // zeros.
  Bytes row(stride, 0);
  while (cinfo.output_scanline < height) {
    JSAMPROW rows[] = {rgb.data()};
    jpeg_read_scanlines(&cinfo, rows, 1);
    for (std::size_t x = 0; x < width; ++x) {  // blue, green, red
      row[x * 3] = rgb[x * 3 + 2];
      row[x * 3 + 1] = rgb[x * 3 + 1];
      row[x * 3 + 2] = rgb[x * 3];
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  WriteBytes(path, out);
}

void WriteIconFile(const std::string& path, const PalettedIcon& icon, int type, int hotX,
                   int hotY) {
  WriteBytes(path, IconFile(type, {{icon.size, 4, 16, PalettedImage(icon), hotX, hotY}}));
}

// Expects `images` in ascending width and without one of 32, since the classic icon goes in before
// the first wider image and replaces nothing. For 16, 48 and 256 the file holds 16, 32, 48, 256.
// `classic` must have a side of 32, the size its entry states.
void WriteFileIcon(const std::string& path, const PalettedIcon& classic,
                   const std::vector<RgbaImage>& images) {
  // At 32 px the file shows the window's own image, so that the shell and the window never
  // differ there; the drawings take the other sizes, in order around it.
  std::vector<IconEntry> entries;
  bool classicAdded = false;
  const auto addClassic = [&] {
    entries.push_back({32, 4, 16, PalettedImage(classic)});
    classicAdded = true;
  };
  for (const RgbaImage& image : images) {
    if (!classicAdded && image.width > 32) addClassic();
    // The largest is stored as PNG, as the system's own icons are.
    entries.push_back(
        {image.width, 32, 0, image.width >= 256 ? EncodePng(image) : TrueColourImage(image)});
  }
  // Reached with no image wider than 32, an empty list included; the classic icon then comes last.
  if (!classicAdded) addClassic();
  WriteBytes(path, IconFile(1, entries));
}

// Unlike WriteFileIcon, stores each image uncompressed whatever its size, in the order given.
void WriteTrueColourIcon(const std::string& path, const std::vector<RgbaImage>& images) {
  std::vector<IconEntry> entries;
  for (const RgbaImage& image : images) {
    entries.push_back({image.width, 32, 0, TrueColourImage(image)});
  }
  WriteBytes(path, IconFile(1, entries));
}

void WritePng(const std::string& path, const RgbaImage& image) {
  WriteBytes(path, EncodePng(image));
}

void WriteText(const std::string& path, const std::string& text) {
  // Binary mode keeps line ends as they are in `text`, so the output is the same bytes on each
  // platform.
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace artgen
