// The desktop's look for the boxes without the toolkit starting GTK on a GTK desktop.
#pragma once

#include <QFont>
#include <QSize>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace drel::qt {

// Call before the toolkit starts. On a desktop the toolkit would load its GTK theme for (GNOME
// and its kin, named in XDG_CURRENT_DESKTOP or the older variables), and unless the user chose a
// theme (QT_QPA_PLATFORMTHEME), it is given its own GNOME theme instead, and the variables that
// name the desktop are cleared for this process, as the toolkit tries every theme they lead to
// before the one asked for. Returns whether it did.
bool UseGnomeThemeWithoutGtk();

// The font GTK gives its windows: the desktop's settings manager's Gtk/FontName, else GTK's own
// default, "Sans 10"; no larger than a box on the primary screen allows.
QFont GtkFont();

// The same on Wayland, where GTK reads the desktop's GSettings (font-name of
// org.gnome.desktop.interface) instead.
QFont GtkFontOnWayland();

// That setting, read through GIO, loaded only when asked for: a program start never pays for it.
// Empty where GIO, the schema or the key is missing.
std::optional<std::string> GSettingsFontName();

// The font a GTK font name ("Cantarell 11") names, split at its last space into family and
// size in points, as the toolkit's GNOME theme takes one; a larger size is taken as the largest.
QFont FontFromGtkName(std::string_view name, int largestPoints = std::numeric_limits<int>::max());

// The largest font, in points, with which a box still fits on a screen of this size, in the
// toolkit's logical pixels at this logical density.
int LargestBoxFontPoints(QSize screen, qreal dotsPerInch);

}  // namespace drel::qt
