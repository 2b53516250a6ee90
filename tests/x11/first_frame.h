// The first frame a front end shows, against the reference picture kept in tests/first_frames.
// With DREL_REMAKE_FIRST_FRAMES=1 in the environment the picture is written instead of compared
// (scripts/first_frames.sh), so the references can be remade from a chosen build.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/png_file.h"
#include "tests/x11/game_fixture.h"

namespace drel::xtest {

// The window's bounding box as the screen shows it, before any input: the pictures, the texts,
// and the colour behind wherever the outline leaves the box.
inline void ExpectFirstFrameAsRecorded(Game& game, const std::string& name) {
  const testing::RgbPicture shown{game.Width(), game.Height(), game.Snapshot()};
  const std::string reference = std::string(DREL_FIRST_FRAMES_DIR) + "/" + name + ".png";
  if (const char* remake = std::getenv("DREL_REMAKE_FIRST_FRAMES"); remake && *remake == '1') {
    ASSERT_TRUE(testing::WritePng(reference, shown)) << reference;
    GTEST_SKIP() << "wrote " << reference;
  }
  const auto recorded = testing::ReadPng(reference);
  ASSERT_TRUE(recorded) << "no reference picture " << reference;
  ASSERT_EQ(recorded->width, shown.width);
  ASSERT_EQ(recorded->height, shown.height);
  int differing = 0;
  for (std::size_t k = 0; k < shown.pixels.size(); ++k) {
    if (shown.pixels[k] != recorded->pixels[k]) ++differing;
  }
  if (differing != 0) testing::WritePng(name + "-shown.png", shown);  // beside the test, to look at
  EXPECT_EQ(differing, 0) << "pixels of the first frame that differ from " << reference
                          << "; what was shown is in " << name << "-shown.png";
}

}  // namespace drel::xtest
