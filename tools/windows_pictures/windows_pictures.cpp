// Decodes the artwork's JPEGs with the decoder Windows provides (OleLoadPicture) and stores each
// as a 24-bit top-down bitmap file, which Drel.exe draws without decoding anything at start-up.
// The system's decoder rounds differently from libjpeg, so Drel.exe's pictures are made here
// rather than taken from the generator's.
//   windows_pictures ASSETS_DIR           writes NAME-windows.bmp beside each NAME.jpg
//   windows_pictures --check ASSETS_DIR   exits 1 unless the committed bitmaps are as decoded
#include <ocidl.h>
#include <olectl.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "window/layout.h"

namespace {

using Bytes = std::vector<char>;

Bytes Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Put32(Bytes& out, unsigned long v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}
void Put16(Bytes& out, unsigned v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// The JPEG as the system decodes it, as a bitmap file laid out like the generator's: headers,
// two bytes to a word boundary, then rows top-down padded to four bytes.
Bytes DecodeToBitmapFile(const Bytes& jpeg) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, jpeg.size());
  if (memory == nullptr) return {};
  std::copy(jpeg.begin(), jpeg.end(), static_cast<char*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(memory, TRUE, &stream) != S_OK) return {};
  IPicture* picture = nullptr;
  Bytes file;
  if (OleLoadPicture(stream, static_cast<LONG>(jpeg.size()), FALSE, IID_IPicture,
                     reinterpret_cast<void**>(&picture)) == S_OK) {
    OLE_HANDLE handle = 0;
    picture->get_Handle(&handle);
    const auto bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
    BITMAP size{};
    GetObjectA(bitmap, sizeof size, &size);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = size.bmWidth;
    header.biHeight = -size.bmHeight;  // top-down
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    const unsigned long stride = (static_cast<unsigned long>(size.bmWidth) * 3 + 3) / 4 * 4;
    const unsigned long pixelBytes = stride * static_cast<unsigned long>(size.bmHeight);
    std::vector<char> pixels(pixelBytes);
    const HDC screen = GetDC(nullptr);
    const int rows = GetDIBits(screen, bitmap, 0, static_cast<UINT>(size.bmHeight), pixels.data(),
                               reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    if (rows == size.bmHeight) {
      constexpr unsigned long kPixelsAt = 56;
      file = {'B', 'M'};
      Put32(file, kPixelsAt + pixelBytes);
      Put32(file, 0);
      Put32(file, kPixelsAt);
      Put32(file, 40);
      Put32(file, static_cast<unsigned long>(size.bmWidth));
      Put32(file, static_cast<unsigned long>(-size.bmHeight));
      Put16(file, 1);
      Put16(file, 24);
      for (int k = 0; k < 6; ++k) Put32(file, k == 1 ? pixelBytes : 0);
      Put16(file, 0);
      file.insert(file.end(), pixels.begin(), pixels.end());
    }
    picture->Release();
  }
  stream->Release();
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::fprintf(stderr, "usage: %s [--check] ASSETS_DIR\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[argc - 1];
  CoInitialize(nullptr);
  int failures = 0;
  for (std::size_t k = 0; k < drel::kPictureDpis.size(); ++k) {
    for (const drel::PictureDesign& design : drel::kPictures) {
      const std::string name = drel::PictureFileStem(design.picture, k);
      const Bytes bitmap = DecodeToBitmapFile(Read(dir + "/" + name + ".jpg"));
      const std::string path = dir + "/" + name + "-windows.bmp";
      if (bitmap.empty()) {
        std::fprintf(stderr, "%s.jpg: the system could not decode it\n", name.c_str());
        ++failures;
      } else if (check) {
        if (Read(path) != bitmap) {
          std::fprintf(stderr, "%s is not %s.jpg as the system decodes it\n", path.c_str(),
                       name.c_str());
          ++failures;
        }
      } else {
        std::ofstream(path, std::ios::binary)
            .write(bitmap.data(), static_cast<std::streamsize>(bitmap.size()));
      }
    }
  }
  CoUninitialize();
  return failures == 0 ? 0 : 1;
}
