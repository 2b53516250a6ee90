// The fonts the toolkit knows of: the window's own faces under the system's rules, and the
// desktop's face for the boxes once one opens.
#pragma once

#include <QFont>
#include <initializer_list>

namespace drel::qt {

// Makes the font configuration the toolkit reads hold the system's rules (the user's among them)
// but only the faces the window draws with, so the list of fonts the toolkit builds at its first
// text does not grow with the fonts installed. Where a face is missing, or
// the rules cannot be read, the system's whole configuration is read instead. Call it before the
// toolkit's first text; it may run on a second thread meanwhile.
void UseGameFontConfiguration();

// Adds, for each font the current configuration lacks, the face the system's configuration gives
// it, with the other styles of its family: a box then shows the desktop's fonts, as it would
// with every installed font known.
void AddDesktopFaces(std::initializer_list<QFont> fonts);

}  // namespace drel::qt
