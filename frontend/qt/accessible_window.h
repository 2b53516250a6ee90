// The game's window for assistive technology on Linux: the toolkit's accessibility interfaces
// over the core's AccessibleForm, so AT-SPI shows the reels, the money and the buttons.
#pragma once

#include <cstddef>
#include <string_view>

class QWidget;

namespace drel::qt {

class DrelWindow;

// Lets the toolkit find the window's accessible tree; once per application, before the window
// is shown.
void InstallAccessibility();

// Shows a box that asks a question as a dialog rather than an alert; before the box shows.
void PresentAsQuestion(QWidget& box);

// Tells assistive technology that a child's text, once previous, has changed.
void AnnounceTextChanged(DrelWindow& window, std::size_t child, std::string_view previous);

// Tells assistive technology which child holds the keyboard focus now.
void AnnounceFocus(DrelWindow& window);

// Tells assistive technology that the window is active and which child has the focus in it.
void AnnounceActivation(DrelWindow& window);

// Shows the result element anew, which a screen reader speaks as a notification.
void AnnounceResult(DrelWindow& window);

}  // namespace drel::qt
