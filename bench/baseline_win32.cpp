// The floor for Drel.exe under Wine: the smallest popup window of the same size, one colour.
#include <windows.h>

#include "bench/floor_scene.h"

using drel::bench::kWindowHeight;
using drel::bench::kWindowWidth;

static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_PAINT) {
    // BeginPaint also validates the update region. Without it the region would stay invalid and
    // WM_PAINT would keep coming.
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    HBRUSH brush = CreateSolidBrush(RGB(128, 64, 0));
    FillRect(dc, &paint.rcPaint, brush);
    DeleteObject(brush);
    EndPaint(window, &paint);
    return 0;
  }
  // PostQuitMessage makes GetMessageA return 0, which ends the loop in WinMain. Without it the
  // process would outlive its window.
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, w, l);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // Zero initialisation leaves the class without a background brush, so nothing is erased first
  // and the WM_PAINT fill is the sole painting.
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = &Procedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "Baseline";
  RegisterClassA(&windowClass);
  // A popup has no frame, so its client area is the full kWindowWidth by kWindowHeight.
  HWND window = CreateWindowExA(WS_EX_APPWINDOW, "Baseline", "Drel", WS_POPUP | WS_MINIMIZEBOX,
                                (GetSystemMetrics(SM_CXSCREEN) - kWindowWidth) / 2,
                                (GetSystemMetrics(SM_CYSCREEN) - kWindowHeight) / 2, kWindowWidth,
                                kWindowHeight, nullptr, nullptr, instance, nullptr);
  ShowWindow(window, SW_SHOW);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}
