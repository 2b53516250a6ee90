// Reads Windows icon and cursor files (the first image, uncompressed 1/4/8/24/32 bits a pixel)
// into straight RGBA pixels, with the cursor's hot spot taken from the file. Any other file is
// refused whole: other depths or compression, sides over 256, a palette larger than the depth
// allows, or an offset or size that points past the end.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace drel {

struct IconImage {
  int width = 0;
  int height = 0;
  int hotX = 0;  // cursors only
  int hotY = 0;
  // Row-major RGBA, top row first. Pixels the mask combines with the screen by exclusive or
  // cannot be shown that way by every toolkit; they come out as a half-transparent shade.
  std::vector<std::uint8_t> rgba;
};

std::optional<IconImage> ReadIconFile(std::span<const std::uint8_t> file);

}  // namespace drel
