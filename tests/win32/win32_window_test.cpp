// Drel.exe's window in process: what happens to its handle when the system closes it.
#include "frontend/win32/win32_window.h"

#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
}  // namespace drel::win32
