// Points the tests aim the mouse at and sizes they expect, from the layout, at a density.
#pragma once

#include <cstddef>

#include "controls/canvas.h"
#include "controls/mouse.h"
#include "controls/twips.h"
#include "window/layout.h"

namespace drel::testing {

inline MousePoint CentreOf(std::size_t number, float tpp = kDefaultTwipsPerPixel) {
  const ControlDesign& c = kControls[number - 1];
  return {TwipsToPixels(static_cast<float>(c.left + c.width / 2), tpp),
          TwipsToPixels(static_cast<float>(c.top + c.height / 2), tpp)};
}

// Where a control lies in the window, in pixels at a density.
inline PixelRect ControlRectAt(std::size_t number, float tpp = kDefaultTwipsPerPixel) {
  const ControlDesign& c = kControls[number - 1];
  const auto pixels = [tpp](int twips) { return TwipsToPixels(static_cast<float>(twips), tpp); };
  return {pixels(c.left), pixels(c.top), pixels(c.left + c.width), pixels(c.top + c.height)};
}

// The window's size in pixels at a density: kForm's, which has no frame.
struct FormPixels {
  int width, height;
};
inline FormPixels FormSizeAt(float tpp = kDefaultTwipsPerPixel) {
  return {TwipsToPixels(static_cast<float>(kForm.width), tpp),
          TwipsToPixels(static_cast<float>(kForm.height), tpp)};
}

}  // namespace drel::testing
