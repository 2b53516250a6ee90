// The Qt front end with a scripted random source, for tests that need known digits.
//   drel_scripted DIGITS   e.g. "444123": the reels of each spin in turn; afterwards 1, 2, 3.
#include <deque>
#include <string>

#include "frontend/qt/application.h"

int main(int argc, char** argv) {
  std::deque<int> digits;
  if (argc > 1) {
    for (char c : std::string(argv[1])) {
      if (c >= '1' && c <= '9') digits.push_back(c - '0');
    }
  }
  int fallback = 0;
  auto next = [&]() -> float {
    int digit = 0;
    if (!digits.empty()) {
      digit = digits.front();
      digits.pop_front();
    } else {
      digit = 1 + fallback++ % 3;
    }
    return (static_cast<float>(digit) - 0.5f) / 9.0f;  // the middle of the digit's ninth
  };
  int qtArgc = 1;
  return drel::qt::RunDrel(qtArgc, argv, next);
}
