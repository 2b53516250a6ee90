// The Qt window's mouse in process, on the toolkit's offscreen platform: a press the window loses
// to something else (the focus going to another program, a modal window) ends there, so its
// release clicks nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <memory>
#include <optional>

#include "frontend/qt/drel_window.h"
#include "tests/layout_points.h"

namespace drel::qt {
namespace {

struct LossCase {
  const char* name;
  std::optional<QEvent::Type> between;  // what the window hears between press and release
  int spins;
};
void PrintTo(const LossCase& c, std::ostream* out) {
  *out << c.name;
}

class LostPress : public ::testing::TestWithParam<LossCase> {
 protected:
  void SetUp() override {
    // The reels 1, 2, 3: no pair, no box.
    window_ = std::make_unique<DrelWindow>([this] {
      const int digit = draws_++ % 3 + 1;
      return (static_cast<float>(digit) - 0.5f) / 9.0f;
    });
    window_->Start();
    ASSERT_NE(window_->windowHandle(), nullptr);
  }
  // A left press or release on the knob, as the window system hands it to the window.
  void OnTheKnob(QEvent::Type type) {
    const MousePoint knob = testing::CentreOf(ControlNumber("lblArm"));
    const QPointF local(knob.x, knob.y);
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton;
    QMouseEvent event(type, local, window_->mapToGlobal(local), Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window_->windowHandle(), &event);
  }

  int draws_ = 0;  // random values the game has drawn: three a spin
  std::unique_ptr<DrelWindow> window_;
};

TEST_P(LostPress, TheKnobsReleaseSpinsOnlyAfterAnUnbrokenPress) {
  OnTheKnob(QEvent::MouseButtonPress);
  if (GetParam().between) {
    QEvent lost(*GetParam().between);
    QCoreApplication::sendEvent(window_.get(), &lost);
  }
  OnTheKnob(QEvent::MouseButtonRelease);
  EXPECT_EQ(draws_, 3 * GetParam().spins);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LostPress,
    ::testing::Values(LossCase{"Unbroken", std::nullopt, 1},
                      LossCase{"TheFocusWentToAnotherProgram", QEvent::WindowDeactivate, 0},
                      LossCase{"AModalWindowBlockedIt", QEvent::WindowBlocked, 0}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace drel::qt
