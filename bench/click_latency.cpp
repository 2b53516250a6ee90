// Click to pixels: from the press on the knob to the end of the paint that shows the new digits,
// over 1000 spins of the real Qt window, in process.
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "frontend/qt/drel_window.h"
#include "tests/layout_points.h"

int main(int argc, char** argv) {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  int draw = 0;
  // 1, 2, 3 over and over: every spin changes the reels and never opens the top-prize box.
  drel::qt::DrelWindow window([&draw] { return (static_cast<float>(draw++ % 3) + 0.5f) / 9.0f; });
  window.Start();
  if (!QTest::qWaitForWindowExposed(&window)) return 1;
  const drel::MousePoint middle = drel::testing::CentreOf(drel::ControlNumber("lblArm"));
  const QPointF knob(middle.x, middle.y);
  std::vector<double> micros;
  for (int spin = 0; spin < 1000; ++spin) {
    QMouseEvent press(QEvent::MouseButtonPress, knob, window.mapToGlobal(knob), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, knob, window.mapToGlobal(knob), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    const auto start = std::chrono::steady_clock::now();
    // The window takes its mouse from its native window, before the toolkit routes it.
    QApplication::sendEvent(window.windowHandle(), &press);
    // The spin writes the reels, and each write repaints at once, before the release returns.
    QApplication::sendEvent(window.windowHandle(), &release);
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  // A click that never reached the knob would time nothing: every spin draws three values.
  if (draw != 3 * static_cast<int>(micros.size())) {
    std::fprintf(stderr, "click_latency: %d of %zu clicks spun the reels\n", draw / 3,
                 micros.size());
    return 1;
  }
  std::sort(micros.begin(), micros.end());
  std::printf(
      "click to pixels over %zu spins: p50 %.2f ms, p99 %.2f ms, max %.2f ms (goal: p99 < 16.7 "
      "ms)\n",
      micros.size(), micros[micros.size() / 2] / 1000, micros[micros.size() * 99 / 100] / 1000,
      micros.back() / 1000);
  return 0;
}
