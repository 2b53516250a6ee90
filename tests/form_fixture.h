// The main window as a model in a test: a form on the recording platform, started at a density
// with what start-up recorded cleared, and the clicks and checks the unit tests share.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "frontend/null/recording_platform.h"
#include "tests/layout_points.h"
#include "window/form.h"

namespace drel::testing {

struct FormFixture {
  RecordingPlatform platform;
  std::unique_ptr<ShapedForm> form;

  // prepare sets the platform up before the form is made: its keys, its random values.
  explicit FormFixture(float tpp = 15,
                       const std::function<void(RecordingPlatform&)>& prepare = nullptr) {
    platform.density = {tpp, tpp};
    if (prepare) prepare(platform);
    form = std::make_unique<ShapedForm>(platform, platform.Draws());
    form->Start();
    platform.calls.clear();
  }
  void Click(int x, int y, MouseButton b = MouseButton::Left) {
    form->MouseDown(b, 0, {x, y});
    form->MouseUp(b, 0, {x, y});
  }
  void Click(MousePoint p, MouseButton b = MouseButton::Left) { Click(p.x, p.y, b); }
  // A click in the middle of a control.
  void ClickOn(std::size_t number, MouseButton b = MouseButton::Left) {
    Click(testing::CentreOf(number), b);
  }
  bool Called(const std::string& prefix) const {
    return std::any_of(platform.calls.begin(), platform.calls.end(),
                       [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  }
  // What a left click at a point reached.
  std::string Effect(int x, int y) {
    platform.calls.clear();
    platform.randoms = {RandomFor(1), RandomFor(2), RandomFor(3)};
    platform.answers = {mb::kIdNo};
    Click(x, y);
    if (Called("move")) return "Form_MouseDown";
    if (Called("box 'Are you sure you want a new game?'")) return "Command1_Click";
    if (Called("box 'Are you sure you want to quit?'")) return "Command2_Click";
    if (form->Text(Display::lbl1) == "1") return "lblArm_Click";
    return platform.calls.empty() ? "nothing" : "other";
  }
};

}  // namespace drel::testing
