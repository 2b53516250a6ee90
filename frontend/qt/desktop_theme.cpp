// The toolkit's GNOME theme in place of its GTK theme, and GTK's font read without GTK.
#include "frontend/qt/desktop_theme.h"

#include <dlfcn.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QString>

#include <algorithm>
#include <array>
#include <limits>

#include "frontend/qt/x11_screen.h"

namespace drel::qt {
namespace {

constexpr const char* kGtkDefaultFont = "Sans 10";

// The desktops the toolkit starts GTK for, as it names them.
bool IsGtkDesktop(const QByteArray& name) {
  static constexpr std::array<const char*, 6> kGtkDesktops = {"GNOME", "X-CINNAMON", "UNITY",
                                                              "MATE",  "XFCE",       "LXDE"};
  for (const char* gtk : kGtkDesktops) {
    if (name.compare(gtk, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

// The desktop as the toolkit finds it: XDG_CURRENT_DESKTOP, else the older variables.
bool OnGtkDesktop() {
  const QByteArray current = qgetenv("XDG_CURRENT_DESKTOP");
  if (!current.isEmpty()) {
    for (const QByteArray& name : current.split(':')) {
      if (IsGtkDesktop(name)) return true;
    }
    return false;
  }
  if (!qEnvironmentVariableIsEmpty("KDE_FULL_SESSION")) return false;
  if (!qEnvironmentVariableIsEmpty("GNOME_DESKTOP_SESSION_ID")) return true;
  QByteArray session = qgetenv("DESKTOP_SESSION");
  session = session.mid(session.lastIndexOf('/') + 1);
  return session == "gnome" || session == "xfce";
}

// The largest font a box takes from the desktop: a larger one would make it taller or wider than
// the screen, its buttons out of reach, and one of thousands of points draws no glyphs at all.
int LargestPointsOnTheScreen() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return std::numeric_limits<int>::max();
  return LargestBoxFontPoints(screen->availableGeometry().size(), screen->logicalDotsPerInchY());
}

}  // namespace

bool UseGnomeThemeWithoutGtk() {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORMTHEME") || !OnGtkDesktop()) return false;
  // The GTK theme would start GTK itself before the first frame, for a tenth of a second and
  // tens of MiB; of what a box shows, it gives only GTK's font beyond the GNOME theme it builds
  // on, and that is read below.
  qputenv("QT_QPA_PLATFORMTHEME", "gnome");
  qunsetenv("XDG_CURRENT_DESKTOP");
  qunsetenv("GNOME_DESKTOP_SESSION_ID");
  qunsetenv("DESKTOP_SESSION");
  return true;
}

QFont GtkFont() {
  return FontFromGtkName(XSettingsString("Gtk/FontName").value_or(kGtkDefaultFont),
                         LargestPointsOnTheScreen());
}

QFont GtkFontOnWayland() {
  return FontFromGtkName(GSettingsFontName().value_or(kGtkDefaultFont), LargestPointsOnTheScreen());
}

int LargestBoxFontPoints(QSize screen, qreal dotsPerInch) {
  // A question box stands about a dozen lines of its font high, title and buttons included, and
  // its question's line is about two dozen ems wide.
  constexpr int kLinesHigh = 12, kEmsWide = 24;
  const int pixels = std::min(screen.height() / kLinesHigh, screen.width() / kEmsWide);
  const qreal pointsPerPixel = dotsPerInch > 0 ? 72 / dotsPerInch : 0.75;
  return std::max(1, static_cast<int>(pixels * pointsPerPixel));
}

std::optional<std::string> GSettingsFontName() {
  // Linked, GIO and what it brings would cost every start some milliseconds before the first
  // frame. Loaded, it stays: its types cannot be unloaded.
  void* gio = dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (gio == nullptr) return std::nullopt;
  const auto function = [gio]<class F>(F*& f, const char* name) {
    f = reinterpret_cast<F*>(dlsym(gio, name));
    return f != nullptr;
  };
  void* (*defaultSource)() = nullptr;
  void* (*lookUp)(void*, const char*, int) = nullptr;
  int (*hasKey)(void*, const char*) = nullptr;
  void* (*settingsFor)(void*, void*, const char*) = nullptr;
  char* (*readString)(void*, const char*) = nullptr;
  void (*releaseSchema)(void*) = nullptr;
  void (*releaseObject)(void*) = nullptr;
  void (*releaseText)(void*) = nullptr;
  if (!function(defaultSource, "g_settings_schema_source_get_default") ||
      !function(lookUp, "g_settings_schema_source_lookup") ||
      !function(hasKey, "g_settings_schema_has_key") ||
      !function(settingsFor, "g_settings_new_full") ||
      !function(readString, "g_settings_get_string") ||
      !function(releaseSchema, "g_settings_schema_unref") ||
      !function(releaseObject, "g_object_unref") || !function(releaseText, "g_free")) {
    return std::nullopt;
  }
  // Asked for without the schema, GIO ends the program; looked up first, it is only missing.
  void* source = defaultSource();
  void* schema = source != nullptr ? lookUp(source, "org.gnome.desktop.interface", 1) : nullptr;
  if (schema == nullptr) return std::nullopt;
  std::optional<std::string> name;
  if (hasKey(schema, "font-name") != 0) {
    void* settings = settingsFor(schema, nullptr, nullptr);
    char* value = readString(settings, "font-name");
    if (value != nullptr && *value != '\0') name = value;
    releaseText(value);
    releaseObject(settings);
  }
  releaseSchema(schema);
  return name;
}

QFont FontFromGtkName(std::string_view name, int largestPoints) {
  const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  const qsizetype split = text.lastIndexOf(u' ');
  bool isSize = false;
  const float points = split < 0 ? 0 : text.mid(split + 1).toFloat(&isSize);
  if (!isSize || points < 1) return QFont(text);
  // Whole points, as the theme takes them.
  const float bounded = std::min(points, static_cast<float>(largestPoints));
  return QFont(text.left(split), static_cast<int>(bounded));
}

}  // namespace drel::qt
