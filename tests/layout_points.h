// Points the tests aim the mouse at, from the layout: the middle of a control at a density.
#pragma once

#include <cstddef>

#include "controls/mouse.h"
#include "controls/twips.h"
#include "window/layout.h"

namespace drel::testing {

inline MousePoint CentreOf(std::size_t number, float tpp = kDefaultTwipsPerPixel) {
  const ControlDesign& c = kControls[number - 1];
  return {TwipsToPixels(static_cast<float>(c.left + c.width / 2), tpp),
          TwipsToPixels(static_cast<float>(c.top + c.height / 2), tpp)};
}

}  // namespace drel::testing
