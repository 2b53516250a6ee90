// The Qt front end with a scripted random source, for tests that need known digits.
//   drel_scripted DIGITS   e.g. "444123": the reels of each spin in turn; afterwards 1, 2, 3.
#include "frontend/null/scripted_random.h"
#include "frontend/qt/application.h"
#include "frontend/qt/start_up.h"

int main(int argc, char** argv) {
  drel::qt::KeepStandardStreamsOpen();
  auto script = drel::ScriptedRandom::FromDigits(argc > 1 ? argv[1] : "",
                                                 drel::ScriptedRandom::WhenDone::CycleOneTwoThree);
  int qtArgc = 1;
  return drel::qt::RunDrel(qtArgc, argv, [&script] { return script.Next(); });
}
