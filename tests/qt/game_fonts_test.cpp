// The game's own font configuration, in process on the toolkit's offscreen platform: the toolkit
// knows the window's faces alone, drawn as the system's rules give them, and a box still gets
// the desktop's face. Each test runs in a process of its own (the configuration is the
// process's), under a configuration of the test's: the system's rules and fonts, with a serif
// preferred for the default sans, so the desktop's face is none of the window's.
#include "frontend/qt/game_fonts.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "frontend/qt/qt_canvas.h"

namespace drel::qt {
namespace {

namespace fs = std::filesystem;
constexpr char kDesktopFace[] = "DejaVu Serif";

// Every font file a configuration lists.
std::vector<std::string> FilesOf(FcConfig* config) {
  FcPattern* all = FcPatternCreate();
  FcObjectSet* fileOnly = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(config, all, fileOnly);
  std::vector<std::string> files;
  for (int k = 0; fonts != nullptr && k < fonts->nfont; ++k) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(fonts->fonts[k], FC_FILE, 0, &file) == FcResultMatch) {
      files.emplace_back(reinterpret_cast<const char*>(file));
    }
  }
  if (fonts != nullptr) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(fileOnly);
  FcPatternDestroy(all);
  return files;
}

class GameFonts : public ::testing::Test {
 protected:
  void SetUp() override {
    char scratch[] = "/tmp/drel-fonts-XXXXXX";
    ASSERT_NE(mkdtemp(scratch), nullptr);
    folder_ = scratch;
    const fs::path configuration = folder_ / "fonts.conf";
    std::ofstream(configuration)
        << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
        << "  <cachedir>" << (folder_ / "cache").string() << "</cachedir>\n"
        << "  <include>/etc/fonts/fonts.conf</include>\n"
        << "  <match><test name=\"family\"><string>sans-serif</string></test>\n"
        << "    <edit name=\"family\" mode=\"prepend_first\"><string>" << kDesktopFace
        << "</string></edit></match>\n"
        << "</fontconfig>\n";
    setenv("FONTCONFIG_FILE", configuration.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  void TearDown() override {
    app_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  void StartToolkit() {
    static int argc = 1;
    static char name[] = "game_fonts_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }

  fs::path folder_;
  std::unique_ptr<QApplication> app_;
};

TEST_F(GameFonts, TheToolkitKnowsTheWindowsFacesAlone) {
  UseGameFontConfiguration();
  const std::vector<const char*> files = FaceFiles();
  std::vector<std::string> faces(files.begin(), files.end());
  std::vector<std::string> known = FilesOf(FcConfigGetCurrent());
  std::sort(faces.begin(), faces.end());
  std::sort(known.begin(), known.end());
  EXPECT_EQ(known, faces);
  FcConfig* system = FcInitLoadConfigAndFonts();
  EXPECT_GT(FilesOf(system).size(), known.size()) << "the system's fonts are all there";
  FcConfigDestroy(system);
  FcFini();  // the current configuration, which the toolkit would release at its end
}

TEST_F(GameFonts, TheWindowsTextsAreDrawnInTheirOwnFaces) {
  UseGameFontConfiguration();
  StartToolkit();
  struct Case {
    const char* windows;
    const char* family;
    QFont::Weight weight;
  };
  for (const Case& c : {Case{"Arial", "Liberation Sans", QFont::Bold},
                        Case{"MS Sans Serif", "DejaVu Sans", QFont::Bold},
                        Case{"Arial Black", "Lato", QFont::Black}}) {
    const QFontInfo drawn(MapFont(TextFont{c.windows, 16}, 96));
    EXPECT_EQ(drawn.family().toStdString(), c.family) << c.windows;
    EXPECT_EQ(drawn.weight(), c.weight) << c.windows;
    EXPECT_TRUE(drawn.exactMatch()) << c.windows;
  }
}

TEST_F(GameFonts, ABoxGetsTheDesktopsFaceOnceItIsAdded) {
  UseGameFontConfiguration();
  StartToolkit();
  const QFont box("Sans Serif", 9);
  // Resolved once before, as anything in the program might.
  ASSERT_NE(QFontInfo(box).family().toStdString(), kDesktopFace)
      << "the game's configuration would not need it";
  AddDesktopFaces({box});
  EXPECT_EQ(QFontInfo(box).family().toStdString(), kDesktopFace);
  EXPECT_EQ(QFontInfo(MapFont(TextFont{"MS Sans Serif", 11}, 96)).family().toStdString(),
            "DejaVu Sans")
      << "the window's own faces stay";
}

TEST_F(GameFonts, TheDesktopsFaceIsAddedOnce) {
  UseGameFontConfiguration();
  StartToolkit();
  const QFont box("Sans Serif", 9);
  const auto added = [] {
    QFontDatabase::families();  // the toolkit's list made again, its application fonts in it
    qsizetype fonts = 0;
    for (int id = 0; id < 256; ++id) fonts += QFontDatabase::applicationFontFamilies(id).size();
    return fonts;
  };
  AddDesktopFaces({box});
  const qsizetype once = added();
  EXPECT_GE(once, 1);
  AddDesktopFaces({box});
  EXPECT_EQ(added(), once);
  EXPECT_EQ(QFontInfo(box).family().toStdString(), kDesktopFace);
}

}  // namespace
}  // namespace drel::qt
