// The desktop's settings read without GTK: the settings manager's property, a GTK font name,
// and which desktops have the toolkit use its own GNOME theme in place of its GTK one.
#include "frontend/qt/desktop_theme.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "frontend/qt/x11_screen.h"
#include "tests/x11/temp_dir.h"
#include "tests/x11/xsettings_bytes.h"

namespace drel::qt {
namespace {

using xtest::SettingsBytes;

TEST(XSettings, AStringIsFoundPastSettingsOfEveryTypeInEitherByteOrder) {
  for (const bool mostFirst : {false, true}) {
    SettingsBytes settings(mostFirst);
    settings.Integer("Net/DoubleClickTime", 400)
        .Color("Gtk/ColorScheme")
        .String("Net/ThemeName", "Adwaita")
        .String("Gtk/FontName", "Cantarell 11")
        .Integer("Xft/DPI", 98304);
    EXPECT_EQ(XSettingsStringIn(settings.bytes(), "Gtk/FontName"), "Cantarell 11") << mostFirst;
    EXPECT_EQ(XSettingsStringIn(settings.bytes(), "Net/ThemeName"), "Adwaita") << mostFirst;
    EXPECT_EQ(XSettingsStringIn(settings.bytes(), "Gtk/IconThemeName"), std::nullopt);
    EXPECT_EQ(XSettingsStringIn(settings.bytes(), "Xft/DPI"), std::nullopt) << "not a string";
  }
}

TEST(XSettings, BytesThatEndEarlyGiveNothing) {
  SettingsBytes settings(false);
  settings.Integer("Net/CursorBlink", 1).String("Gtk/FontName", "Sans 10");
  const std::vector<std::uint8_t>& whole = settings.bytes();
  ASSERT_EQ(XSettingsStringIn(whole, "Gtk/FontName"), "Sans 10");
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(length));
    EXPECT_EQ(XSettingsStringIn(cut, "Gtk/FontName"), std::nullopt) << length << " bytes";
  }
}

TEST(GtkFontName, SplitsAtTheLastSpaceIntoFamilyAndWholePoints) {
  struct Case {
    const char* name;
    const char* family;
    int points;  // -1: the toolkit's default size
  };
  for (const Case& c :
       {Case{"Cantarell 11", "Cantarell", 11}, Case{"Sans 10", "Sans", 10},
        Case{"Noto Sans 10.5", "Noto Sans", 10}, Case{"DejaVu Sans Bold 9", "DejaVu Sans Bold", 9},
        Case{"Cantarell", "Cantarell", -1}, Case{"Ubuntu 0", "Ubuntu 0", -1}}) {
    const QFont font = FontFromGtkName(c.name);
    EXPECT_EQ(font.family().toStdString(), c.family) << c.name;
    if (c.points > 0) {
      EXPECT_EQ(font.pointSize(), c.points) << c.name;
    }
  }
}

TEST(GtkFontName, ASizeAboveTheLargestIsTheLargestInTheSameFamily) {
  struct Case {
    const char* name;
    int largest;
    const char* family;
    int points;
  };
  for (const Case& c :
       {Case{"Sans 500", 31, "Sans", 31}, Case{"Sans 100000", 31, "Sans", 31},
        Case{"Cantarell 1e30", 20, "Cantarell", 20}, Case{"Cantarell 11", 31, "Cantarell", 11},
        Case{"Noto Sans 31", 31, "Noto Sans", 31}}) {
    const QFont font = FontFromGtkName(c.name, c.largest);
    EXPECT_EQ(font.family().toStdString(), c.family) << c.name;
    EXPECT_EQ(font.pointSize(), c.points) << c.name;
  }
}

// The box fits on the screen in the largest font: so many lines high and ems wide, it lies inside
// the screen, and a font a third larger would not.
TEST(GtkFontName, TheLargestSizeFitsTheScreenAndGrowsWithIt) {
  struct Case {
    int width, height;
    qreal dpi;
  };
  constexpr int kLinesHigh = 12, kEmsWide = 24;
  for (const Case& c : {Case{1024, 768, 96}, Case{1920, 1080, 96}, Case{1920, 1080, 192},
                        Case{800, 2000, 120}, Case{640, 480, 144}}) {
    const int points = LargestBoxFontPoints(QSize(c.width, c.height), c.dpi);
    const auto em = [&](qreal pt) { return pt * c.dpi / 72; };
    EXPECT_LE(em(points) * kLinesHigh, c.height) << c.width << "x" << c.height << "@" << c.dpi;
    EXPECT_LE(em(points) * kEmsWide, c.width) << c.width << "x" << c.height << "@" << c.dpi;
    EXPECT_TRUE(em(points * 4 / 3.0) * kLinesHigh > c.height ||
                em(points * 4 / 3.0) * kEmsWide > c.width)
        << "a larger font fits " << c.width << "x" << c.height;
    EXPECT_GE(LargestBoxFontPoints(QSize(c.width * 2, c.height * 2), c.dpi), points * 2 - 1);
  }
  EXPECT_EQ(LargestBoxFontPoints(QSize(10, 10), 96), 1) << "a font there is, however small";
}

// The desktop's variables as a test sets them, each case from none.
class DesktopVariables : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) unsetenv(name);
  }
  void TearDown() override { SetUp(); }
  static std::optional<std::string> Get(const char* name) {
    const char* value = getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
  }
  static constexpr const char* kNames[] = {"XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORMTHEME",
                                           "GNOME_DESKTOP_SESSION_ID", "DESKTOP_SESSION",
                                           "KDE_FULL_SESSION"};
};

TEST_F(DesktopVariables, AGtkDesktopGetsTheToolkitsGnomeThemeAndIsNoLongerNamed) {
  struct Case {
    const char* variable;
    const char* value;
  };
  for (const Case& c :
       {Case{"XDG_CURRENT_DESKTOP", "GNOME"}, Case{"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"},
        Case{"XDG_CURRENT_DESKTOP", "XFCE"}, Case{"XDG_CURRENT_DESKTOP", "X-Cinnamon"},
        Case{"DESKTOP_SESSION", "gnome"}, Case{"GNOME_DESKTOP_SESSION_ID", "this-is-deprecated"}}) {
    SetUp();
    setenv(c.variable, c.value, 1);
    setenv("DESKTOP_SESSION", c.variable == std::string("DESKTOP_SESSION") ? c.value : "gnome", 1);
    EXPECT_TRUE(UseGnomeThemeWithoutGtk()) << c.value;
    EXPECT_EQ(Get("QT_QPA_PLATFORMTHEME"), "gnome") << c.value;
    for (const char* named :
         {"XDG_CURRENT_DESKTOP", "GNOME_DESKTOP_SESSION_ID", "DESKTOP_SESSION"}) {
      EXPECT_EQ(Get(named), std::nullopt) << c.value << ": " << named;
    }
  }
}

TEST_F(DesktopVariables, OtherDesktopsAndAThemeTheUserChoseAreLeftAsTheyAre) {
  struct Case {
    const char* desktop;  // XDG_CURRENT_DESKTOP, or none
    const char* theme;    // QT_QPA_PLATFORMTHEME, or none
    const char* kde;      // KDE_FULL_SESSION, or none
  };
  for (const Case& c : {Case{"KDE", nullptr, nullptr}, Case{"LXQt", nullptr, nullptr},
                        Case{nullptr, nullptr, nullptr}, Case{"GNOME", "gtk3", nullptr},
                        Case{"GNOME", "", nullptr}, Case{nullptr, nullptr, "true"}}) {
    SetUp();
    if (c.desktop != nullptr) setenv("XDG_CURRENT_DESKTOP", c.desktop, 1);
    if (c.theme != nullptr) setenv("QT_QPA_PLATFORMTHEME", c.theme, 1);
    if (c.kde != nullptr) setenv("KDE_FULL_SESSION", c.kde, 1);
    const std::string label = std::string(c.desktop ? c.desktop : "-") + "/" +
                              (c.theme ? c.theme : "-") + "/" + (c.kde ? c.kde : "-");
    EXPECT_FALSE(UseGnomeThemeWithoutGtk()) << label;
    EXPECT_EQ(Get("XDG_CURRENT_DESKTOP"),
              c.desktop ? std::optional<std::string>(c.desktop) : std::nullopt)
        << label;
    EXPECT_EQ(Get("QT_QPA_PLATFORMTHEME"),
              c.theme ? std::optional<std::string>(c.theme) : std::nullopt)
        << label;
  }
}

// GTK's font on Wayland, from the desktop's GSettings. GIO keeps the settings it found for the
// whole process, so each case reads them in a process of its own, with settings kept in a
// folder of the case's own (the keyfile backend) and the schemas where the case says.
class WaylandFontSetting : public ::testing::Test {
 protected:
  WaylandFontSetting() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  // The user's settings: a keyfile with these lines for org.gnome.desktop.interface.
  void Settings(const std::string& lines) const {
    const std::filesystem::path keyfile = folder_.path() / "config/glib-2.0/settings/keyfile";
    std::filesystem::create_directories(keyfile.parent_path());
    std::ofstream(keyfile) << "[org/gnome/desktop/interface]\n" << lines;
  }
  // Reads the setting as the game does, in this process, and writes what it got on standard
  // error; schemas: whether the system's schemas are where GIO looks.
  void ReadAndReport(bool schemas) const {
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
    setenv("XDG_CONFIG_HOME", (folder_.path() / "config").c_str(), 1);
    unsetenv("GSETTINGS_SCHEMA_DIR");
    setenv("XDG_DATA_DIRS", schemas ? "/usr/share" : folder_.path().c_str(), 1);
    const std::optional<std::string> name = GSettingsFontName();
    const QFont font = GtkFontOnWayland();
    std::fprintf(stderr, "[%s] %s %d\n", name.value_or("none").c_str(),
                 font.family().toStdString().c_str(), font.pointSize());
    std::exit(0);
  }
  xtest::TempDir folder_;
};

TEST_F(WaylandFontSetting, TheDesktopsFontNameIsTheBoxesFont) {
  Settings("font-name='Noto Sans 12'\n");
  EXPECT_EXIT(ReadAndReport(true), ::testing::ExitedWithCode(0), "\\[Noto Sans 12\\] Noto Sans 12");
}

TEST_F(WaylandFontSetting, WithoutTheSchemaGtksOwnDefaultAndNoEnd) {
  Settings("font-name='Noto Sans 12'\n");
  EXPECT_EXIT(ReadAndReport(false), ::testing::ExitedWithCode(0), "\\[none\\] Sans 10");
}

}  // namespace
}  // namespace drel::qt
