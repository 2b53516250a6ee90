// Drel.exe.
#include "frontend/win32/windows_api.h"

#include "frontend/win32/win32_window.h"
#include "window/front_end.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // The exit code comes from the quit message, posted as 0 on WM_DESTROY.
  return drel::win32::RunDrel(instance, drel::SeededRandomValues());
}
