// Launch feedback: a launcher that starts Drel with a startup notification id sees the window end
// that notification once it shows, as desktop entries with StartupNotify=true promise.
#include <gtest/gtest.h>
// Xlib's macros after GoogleTest, whose names they would clash with.
#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/x11/x_session.h"

namespace {

using drel::xtest::Process;
using drel::xtest::XSession;

struct DisplayCloser {
  void operator()(::Display* d) const { XCloseDisplay(d); }
};

// Collects the startup-notification messages broadcast on the root window: each is a text sent in
// pieces of 20 bytes, the first piece typed _NET_STARTUP_INFO_BEGIN, and it ends at a zero byte.
class StartupMessages {
 public:
  explicit StartupMessages(const std::string& displayName)
      : display_(XOpenDisplay(displayName.c_str())) {
    begin_ = XInternAtom(display_.get(), "_NET_STARTUP_INFO_BEGIN", False);
    more_ = XInternAtom(display_.get(), "_NET_STARTUP_INFO", False);
    XSelectInput(display_.get(), DefaultRootWindow(display_.get()), PropertyChangeMask);
    XSync(display_.get(), False);
  }

  const std::vector<std::string>& Read() {
    while (XPending(display_.get()) > 0) {
      XEvent event;
      XNextEvent(display_.get(), &event);
      if (event.type != ClientMessage || event.xclient.format != 8) continue;
      if (event.xclient.message_type == begin_) partial_.clear();
      if (event.xclient.message_type != begin_ && event.xclient.message_type != more_) continue;
      for (char c : event.xclient.data.b) {
        if (c == '\0') {
          complete_.push_back(partial_);
          partial_.clear();
          break;
        }
        partial_ += c;
      }
    }
    return complete_;
  }

 private:
  std::unique_ptr<::Display, DisplayCloser> display_;
  Atom begin_ = None, more_ = None;
  std::string partial_;
  std::vector<std::string> complete_;
};

bool IsRemovalOf(const std::string& message, const std::string& id) {
  return message.rfind("remove:", 0) == 0 && message.find(id) != std::string::npos;
}

TEST(StartupNotification, TheShownWindowEndsTheLaunchersNotification) {
  XSession session;
  StartupMessages messages(session.Name());
  const std::string id = "drel-launch-test_TIME0";
  auto environment = session.Environment();
  environment.push_back("DESKTOP_STARTUP_ID=" + id);
  Process game({DREL_PROGRAM}, environment);

  const auto window = session.WaitForWindow([](const auto& w) { return w.title == "Drel"; },
                                            std::chrono::seconds(30));
  ASSERT_TRUE(window) << "no window captioned Drel";
  const bool removed = session.WaitUntil(
      [&] {
        for (const std::string& m : messages.Read()) {
          if (IsRemovalOf(m, id)) return true;
        }
        return false;
      },
      std::chrono::seconds(30));
  std::string seen;
  for (const std::string& m : messages.Read()) seen += "\n  " + m;
  EXPECT_TRUE(removed) << "no \"remove:\" message for " << id << "; messages:" << seen;
  EXPECT_TRUE(game.Running()) << "the game goes on after ending the notification";
}

}  // namespace
