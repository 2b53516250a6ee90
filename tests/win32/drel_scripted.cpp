// Drel.exe with a scripted random source, for tests that need known digits.
//   DrelScripted.exe DIGITS   e.g. "444123": the reels of each spin in turn; afterwards 1, 2, 3.
#include <deque>
#include <string>

#include "frontend/win32/win32_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  std::deque<int> digits;
  for (const char* c = commandLine; c != nullptr && *c != '\0'; ++c) {
    if (*c >= '1' && *c <= '9') digits.push_back(*c - '0');
  }
  int fallback = 0;
  return drel::win32::RunDrel(instance, [&]() -> float {
    int digit = 1 + fallback++ % 3;
    if (!digits.empty()) {
      digit = digits.front();
      digits.pop_front();
    }
    return (static_cast<float>(digit) - 0.5f) / 9.0f;  // the middle of the digit's ninth
  });
}
