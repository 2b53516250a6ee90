// The machine's own floor for Drel's first frame: the same shaped window, pictures and texts
// with nothing but Xlib, the shape extension, Xft and libjpeg. No toolkit does less.
//   floor_xlib ASSETS_DIR
#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <jpeglib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/floor_scene.h"
#include "window/outline.h"

namespace {

// A JPEG decoded straight into a 24-bit-deep X image.
XImage* LoadJpeg(Display* d, const std::string& path) {
  // A file that cannot be opened gives null, and the paint loop then leaves that picture out. A
  // fatal decoding error does not come back here: libjpeg's standard error handler ends the
  // process.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return nullptr;
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  // This has to stand between reading the header, which fills in the default output format, and
  // starting the decompression, which acts on it.
  cinfo.out_color_space = JCS_EXT_BGRX;  // the X server's own order on this machine
  jpeg_start_decompress(&cinfo);
  const unsigned w = cinfo.output_width, h = cinfo.output_height;
  auto* pixels = static_cast<char*>(std::malloc(std::size_t{w} * h * 4));
  // Each call reads one row and advances output_scanline, which both moves the row pointer and
  // ends the loop. With a width of 300, row 2 starts at byte 2 * 300 * 4 = 2400.
  while (cinfo.output_scanline < h) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels + std::size_t{cinfo.output_scanline} * w * 4);
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(file);
  const int screen = DefaultScreen(d);
  // The image takes over the malloc'd pixels. A stride of 0 lets Xlib work it out from the width,
  // which matches the four bytes a pixel written above.
  return XCreateImage(d, DefaultVisual(d, screen), 24, ZPixmap, 0, pixels, w, h, 32, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ASSETS_DIR\n", argv[0]);
    return 2;
  }
  const std::string assets = argv[1];
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 1;
  const int screen = DefaultScreen(d);
  const Window root = RootWindow(d, screen);
  using drel::bench::kWindowHeight;
  using drel::bench::kWindowWidth;
  XSetWindowAttributes attributes{};
  // Exposures are selected at creation, before the window is mapped, so the first Expose cannot be
  // missed.
  attributes.event_mask = ExposureMask;
  const Window window =
      XCreateWindow(d, root, (DisplayWidth(d, screen) - kWindowWidth) / 2,
                    (DisplayHeight(d, screen) - kWindowHeight) / 2, kWindowWidth, kWindowHeight, 0,
                    CopyFromParent, InputOutput, CopyFromParent, CWEventMask, &attributes);
  XStoreName(d, window, "Drel");
  Atom deleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
  // With this protocol set, a close request arrives as a ClientMessage that the event loop can
  // leave on.
  XSetWMProtocols(d, window, &deleteWindow, 1);
  // Xlib takes format-32 property data as an array of long, even where long is 64 bits wide, so
  // int elements would be misread.
  const long noDecorations[5] = {2, 0, 0, 0, 0};  // _MOTIF_WM_HINTS: decorations off
  const Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", False);
  XChangeProperty(d, window, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(noDecorations), 5);
  std::vector<XRectangle> rects;
  // 15 twips a pixel is the density kWindowWidth and kWindowHeight are computed at, so outline and
  // window agree. X wants sizes instead of far edges: left 10 and right 25 become a width of 15.
  for (const auto& r : drel::MachineRegion(15, 15).Rects()) {
    rects.push_back({static_cast<short>(r.left), static_cast<short>(r.top),
                     static_cast<unsigned short>(r.right - r.left),
                     static_cast<unsigned short>(r.bottom - r.top)});
  }
  // YXBanded promises the server that the rectangles are sorted in bands by y, then x, so this
  // relies on the order Rects() returns. Shaping before the mapping keeps the plain rectangle from
  // showing.
  XShapeCombineRectangles(d, window, ShapeBounding, 0, 0, rects.data(),
                          static_cast<int>(rects.size()), ShapeSet, YXBanded);
  XMapWindow(d, window);

  XImage* wood = LoadJpeg(d, assets + "/wood.jpg");
  XImage* knob = LoadJpeg(d, assets + "/knob.jpg");
  XImage* rod = LoadJpeg(d, assets + "/rod.jpg");
  Visual* visual = DefaultVisual(d, screen);
  const Colormap colormap = DefaultColormap(d, screen);
  std::vector<XftFont*> fonts;
  for (const auto& t : drel::bench::kFloorTexts) {
    // A font that fails to open is still stored, as null, so fonts and kFloorTexts keep the same
    // indices. At 96 dpi, 48 points come to 64 pixels.
    fonts.push_back(XftFontOpen(d, screen, XFT_FAMILY, XftTypeString, t.family, XFT_WEIGHT,
                                XftTypeInteger, t.weight == 900 ? FC_WEIGHT_BLACK : FC_WEIGHT_BOLD,
                                XFT_SIZE, XftTypeDouble, t.points, XFT_DPI, XftTypeDouble, 96.0,
                                nullptr));
  }
  XftDraw* draw = XftDrawCreate(d, window, visual, colormap);
  XftColor white, grey;
  XftColorAllocName(d, visual, colormap, "white", &white);
  XftColorAllocName(d, visual, colormap, "#404040", &grey);
  const GC gc = XCreateGC(d, window, 0, nullptr);

  for (;;) {
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == ClientMessage && static_cast<Atom>(e.xclient.data.l[0]) == deleteWindow) break;
    // The count tells how many Expose events are still to follow. Drawing waits for the last one,
    // and then repaints the whole scene once.
    if (e.type != Expose || e.xexpose.count != 0) continue;
    // The order is back to front: the wood covers the full window, so anything drawn before it
    // would be lost.
    if (wood != nullptr) XPutImage(d, window, gc, wood, 0, 0, 0, 0, kWindowWidth, kWindowHeight);
    XSetForeground(d, gc, 0xC0C0C0);
    // The boxes start four pixels left of the digits, which kFloorTexts places at 86, 140 and 192.
    for (int x : {82, 136, 188}) XFillRectangle(d, window, gc, x, 92, 44, 64);
    if (knob != nullptr) XPutImage(d, window, gc, knob, 0, 0, 236, 28, 29, 29);
    if (rod != nullptr) XPutImage(d, window, gc, rod, 0, 0, 244, 57, 10, 124);
    for (std::size_t k = 0; k < fonts.size(); ++k) {
      const auto& t = drel::bench::kFloorTexts[k];
      if (fonts[k] == nullptr) continue;
      // Entries 1 to 3 are the reel digits, drawn in grey on the light boxes. The choice goes by
      // position, so reordering kFloorTexts would change the colours.
      XftDrawStringUtf8(draw, k >= 1 && k <= 3 ? &grey : &white, fonts[k], t.x, t.baseline,
                        reinterpret_cast<const FcChar8*>(t.text),
                        static_cast<int>(std::char_traits<char>::length(t.text)));
    }
    XFlush(d);
  }
  XCloseDisplay(d);
  return 0;
}
