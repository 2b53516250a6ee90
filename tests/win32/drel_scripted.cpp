// Drel.exe with a scripted random source, for tests that need known digits.
//   DrelScripted.exe DIGITS   e.g. "444123": the reels of each spin in turn; afterwards 1, 2, 3.
#include "frontend/null/scripted_random.h"
#include "frontend/win32/win32_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  auto script = drel::ScriptedRandom::FromDigits(commandLine != nullptr ? commandLine : "",
                                                 drel::ScriptedRandom::WhenDone::CycleOneTwoThree);
  return drel::win32::RunDrel(instance, [&script] { return script.Next(); });
}
