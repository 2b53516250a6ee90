// What the program makes sure of before the toolkit starts: standard streams of its own, an X
// screen it can paint on and a font that draws the reels. What it cannot run on, it names in one
// line on standard error, and ends with status 1.
#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>
#include <string>

namespace drel::qt {

// Opens /dev/null on each standard stream that was closed (as some launchers leave them), so
// that no file opened later takes its number: the X connection on descriptor 2 would receive
// every line meant for standard error.
void KeepStandardStreamsOpen();

struct DisconnectX {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using XConnection = std::unique_ptr<xcb_connection_t, DisconnectX>;

// The X screen named in DISPLAY, as seen on a connection of our own before the toolkit's.
struct XScreenFacts {
  std::string refusal;                // the line to print when the game cannot run there
  std::optional<std::string> xftDpi;  // the screen's Xft.dpi as written, when it is set
  // Open until the toolkit has connected too: a server that resets when its last client leaves
  // (one started for the game alone) would drop the toolkit's connection made just then.
  XConnection connection;
};
XScreenFacts LookAtTheXScreen();

// The answer to --help or --version, printed on standard output: the program then ends with the
// status returned. Any other argument is ignored, and none is handed to the toolkit.
std::optional<int> AnswerTheCommandLine(int argc, char** argv);

// Reads the font configuration: empty when fontconfig finds a font that draws the reels' digits;
// else the line to print.
std::string FontRefusal();

}  // namespace drel::qt
