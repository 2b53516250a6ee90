// The layout's tables as the build reads them: the build packs the picture files it finds in
// kPictures, so its reading must list every picture, in order.
#include "window/layout.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace drel {
namespace {

TEST(Pictures, TheBuildListsEveryPictureOfTheTableInOrder) {
  std::vector<std::string> table, built;
  for (const PictureDesign& design : kPictures) table.emplace_back(design.name);
  std::istringstream listed(DREL_PICTURE_NAMES);
  for (std::string name; listed >> name;) built.push_back(name);
  EXPECT_EQ(built, table);
}

}  // namespace
}  // namespace drel
