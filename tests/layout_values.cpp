// The window's size and the knob's middle at 96 dpi, from the layout, for the scripts that drive
// the real window: one line, "WIDTH HEIGHT KNOB_X KNOB_Y".
#include <cstdio>

#include "tests/layout_points.h"

int main() {
  const drel::testing::FormPixels form = drel::testing::FormSizeAt();
  const drel::MousePoint knob = drel::testing::CentreOf(drel::ControlNumber("lblArm"));
  std::printf("%d %d %d %d\n", form.width, form.height, knob.x, knob.y);
  return 0;
}
