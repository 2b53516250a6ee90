// Drel.exe's window in process: what happens to its handle when the system closes it, and its
// colours when the user's change.
#include "frontend/win32/win32_window.h"

#include <gtest/gtest.h>

#include <ios>
#include <memory>

#include "controls/canvas.h"
#include "window/layout.h"

namespace drel::win32 {
namespace {

// Ends with the window closed as Alt+F4 or the taskbar's Close closes it, never through Exit:
// the handle is destroyed then, and the object that made it goes afterwards.
TEST(Win32Window, ClosedByTheSystemItsHandleIsNotDestroyedAgain) {
  auto window = std::make_unique<Win32Window>(GetModuleHandleA(nullptr), [] { return 0.5f; });
  const HWND handle = FindWindowA("DrelShapedForm", "Drel");
  ASSERT_NE(handle, nullptr);
  SendMessageA(handle, WM_CLOSE, 0, 0);
  ASSERT_FALSE(IsWindow(handle));
  SetLastError(ERROR_SUCCESS);
  window.reset();
  // Destroying a handle already gone fails (Windows says the handle is invalid, Wine that
  // access is denied); nothing else the destructor does can fail.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS))
      << "the destructor destroyed a handle already gone";
  MSG quit;
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "closing ends the loop";
}

// Delivers what is waiting, the paints included.
void DeliverMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    DispatchMessageA(&message);
  }
}

// A pixel of Line3, the money panel's top line, drawn in COLOR_HIGHLIGHTTEXT: its top row, which
// the panel in front of it leaves free, at 96 dpi.
POINT OnTheTopPanelLine() {
  const ControlDesign& line = kControls[ControlNumber("Line3") - 1];
  const auto px = [](int twips) { return TwipsToPixels(static_cast<float>(twips), 15.0f); };
  const PixelRect r = PenLine(px(line.x1), px(line.y1), px(line.x2), px(line.y2), line.lineWidth);
  return {(r.left + r.right) / 2, r.top};
}

TEST(Win32Window, TheUsersColoursChangingRepaintsTheWindowInTheNewOnes) {
  Win32Window window(GetModuleHandleA(nullptr), [] { return 0.5f; });
  window.Start();
  const HWND handle = FindWindowA("DrelShapedForm", "Drel");
  ASSERT_NE(handle, nullptr);
  DeliverMessages();
  for (UINT message : {static_cast<UINT>(WM_SYSCOLORCHANGE), static_cast<UINT>(WM_THEMECHANGED)}) {
    ValidateRect(handle, nullptr);
    SendMessageA(handle, message, 0, 0);
    EXPECT_TRUE(GetUpdateRect(handle, nullptr, FALSE))
        << std::hex << message << " repaints nothing";
  }
  DeliverMessages();
  const POINT on = OnTheTopPanelLine();
  const HDC dc = GetDC(handle);
  const COLORREF before = GetPixel(dc, on.x, on.y);
  EXPECT_EQ(before, static_cast<COLORREF>(GetSysColor(COLOR_HIGHLIGHTTEXT)));
  // The change reaches this process's windows as it reaches every program's.
  const int element = COLOR_HIGHLIGHTTEXT;
  const COLORREF green = RGB(0, 255, 0);
  ASSERT_TRUE(SetSysColors(1, &element, &green));
  DeliverMessages();
  EXPECT_EQ(GetPixel(dc, on.x, on.y), green);
  SetSysColors(1, &element, &before);
  ReleaseDC(handle, dc);
}

}  // namespace
}  // namespace drel::win32
