// Runs the game on Qt: the toolkit's set-up, the window, the event loop.
#pragma once

#include <functional>

namespace drel::qt {

// random: the random source; the shipped program passes its own, tests a scripted one.
int RunDrel(int argc, char** argv, std::function<float()> random);

}  // namespace drel::qt
