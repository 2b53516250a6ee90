// Another program taking the mouse from a running Drel.exe while one of its presses goes on, as
// a window that comes to the front or a program that takes the capture does:
//   take_the_mouse foreground   shows a small window of its own in the screen's corner and makes
//                               it the foreground window; prints "foreground" once it is
//   take_the_mouse capture      shares the game's input and sets the capture on a window of its
//                               own; prints "captured" once the capture is its window's
// Then it closes its window and exits; status 1 when the game's window is not found or the
// foreground or the capture is not taken within 20 s.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

HWND FindGame() {
  return FindWindowA("DrelShapedForm", "Drel");
}

HWND MakeWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "DrelTestTaker";
  RegisterClassA(&windowClass);
  return CreateWindowExA(WS_EX_TOOLWINDOW, windowClass.lpszClassName, "taker",
                         WS_POPUP | WS_VISIBLE, 0, 0, 16, 16, nullptr, nullptr,
                         windowClass.hInstance, nullptr);
}

// Runs the window's messages until done() holds, for at most 20 s.
template <typename Done>
bool PumpUntil(Done done) {
  for (int tries = 0; tries < 400; ++tries) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
    if (done()) return true;
    Sleep(50);
  }
  return false;
}

bool TakeTheForeground(HWND own) {
  return PumpUntil([own] {
    if (GetForegroundWindow() == own) return true;
    SetForegroundWindow(own);
    return false;
  });
}

bool TakeTheCapture(HWND game, HWND own) {
  const DWORD gameThread = GetWindowThreadProcessId(game, nullptr);
  const DWORD ownThread = GetCurrentThreadId();
  if (!AttachThreadInput(ownThread, gameThread, TRUE)) return false;
  const bool taken = PumpUntil([own] {
    SetCapture(own);
    return GetCapture() == own;
  });
  ReleaseCapture();
  AttachThreadInput(ownThread, gameThread, FALSE);
  return taken;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const bool foreground = std::strcmp(argv[1], "foreground") == 0;
  if (!foreground && std::strcmp(argv[1], "capture") != 0) return 2;
  HWND game = nullptr;
  if (!PumpUntil([&game] { return (game = FindGame()) != nullptr; })) return 1;
  HWND own = MakeWindow();
  if (own == nullptr) return 1;
  const bool taken = foreground ? TakeTheForeground(own) : TakeTheCapture(game, own);
  if (taken) std::puts(foreground ? "foreground" : "captured");
  std::fflush(stdout);
  DestroyWindow(own);
  return taken ? 0 : 1;
}
