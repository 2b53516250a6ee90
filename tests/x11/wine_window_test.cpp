// Drel.exe's in-process window tests (tests/win32/win32_window_test.cpp) need an X display for
// Wine's windows: each runs here under Wine in an X session of its own.
#include <gtest/gtest.h>

#include <string>

#include "tests/x11/x_session.h"

namespace drel::xtest {
namespace {

using namespace std::chrono_literals;

TEST(WineWindow, InProcessTestsPassOnARealDisplay) {
  XSession session;
  auto environment = session.Environment();
  environment.insert(environment.end(), {"WINEPREFIX=" DREL_WINEPREFIX, "WINEDEBUG=-all"});
  Process tests({"wine", DREL_WIN32_WINDOW_TEST}, environment);
  EXPECT_EQ(tests.WaitForExit(90s), 0) << "see the Win32Window results above";
}

}  // namespace
}  // namespace drel::xtest
