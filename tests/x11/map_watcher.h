// A stand-in window manager that reads each top-level window as it is first mapped.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/x11/window_icon.h"

namespace drel::xtest {

// Stands in for a window manager and watches each top-level window up to its first map, to read
// what the window holds at that moment. A window that asks to be mapped is mapped here, after its
// properties are read. A window that maps itself past any manager (Wine's, with none running) is
// watched from its creation: its icon's changes and its map reach the watcher in the order the
// server made them.
class MapWatcher {
 public:
  struct FirstMap {
    std::string title;
    long iconWidth = 0, iconHeight = 0;  // the first image of _NET_WM_ICON; 0 without one
    bool iconWellFormed = false;         // its pixels are all there
    std::vector<unsigned long> icon32;   // the 32 x 32 image's ARGB pixels; none without one
    bool watchedTooLate = false;         // it had mapped before the watch began
  };

  explicit MapWatcher(const std::string& displayName)
      : display_(XOpenDisplay(displayName.c_str())),
        icon_(XInternAtom(display_, "_NET_WM_ICON", False)) {
    if (display_ == nullptr) throw std::runtime_error("no display for the watcher");
    XSelectInput(display_, DefaultRootWindow(display_),
                 SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display_, False);
    thread_ = std::thread([this] { Run(); });
  }
  MapWatcher(const MapWatcher&) = delete;
  MapWatcher& operator=(const MapWatcher&) = delete;
  ~MapWatcher() {
    stop_ = true;
    thread_.join();
    XCloseDisplay(display_);
  }

  std::optional<FirstMap> Titled(const std::string& title) {
    const std::lock_guard lock(mutex_);
    for (const auto& map : maps_) {
      if (map.title == title) return map;
    }
    return std::nullopt;
  }

 private:
  void Run() {
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    while (!stop_) {
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        Handle(event);
      }
      poll(&connection, 1, 20);
    }
  }

  void Handle(const XEvent& event) {
    switch (event.type) {
      case MapRequest: {
        const ::Window window = event.xmaprequest.window;
        FirstMap map;
        ReadIcon(window, map);
        Record(window, map);
        XMapWindow(display_, window);
        XFlush(display_);
        break;
      }
      case ConfigureRequest: {
        const XConfigureRequestEvent& r = event.xconfigurerequest;
        XWindowChanges changes{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
        XConfigureWindow(display_, r.window, static_cast<unsigned>(r.value_mask), &changes);
        XFlush(display_);
        break;
      }
      case CreateNotify: {
        if (!event.xcreatewindow.override_redirect) break;
        const ::Window window = event.xcreatewindow.window;
        // Held still while the watch begins, so nothing of the window changes unseen.
        XGrabServer(display_);
        XSelectInput(display_, window, PropertyChangeMask);
        FirstMap& map = watched_[window];
        ReadIcon(window, map);
        XWindowAttributes attributes;
        map.watchedTooLate = XGetWindowAttributes(display_, window, &attributes) != 0 &&
                             attributes.map_state != IsUnmapped;
        XUngrabServer(display_);
        XFlush(display_);
        break;
      }
      case PropertyNotify: {
        const auto found = watched_.find(event.xproperty.window);
        if (found == watched_.end() || event.xproperty.atom != icon_) break;
        const bool late = found->second.watchedTooLate;
        found->second = FirstMap{};
        found->second.watchedTooLate = late;
        if (event.xproperty.state == PropertyNewValue) ReadIcon(found->first, found->second);
        break;
      }
      case MapNotify: {
        const auto found = watched_.find(event.xmap.window);
        if (found == watched_.end()) break;
        Record(found->first, found->second);
        watched_.erase(found);
        break;
      }
      default:
        break;
    }
  }

  void Record(::Window window, FirstMap map) {
    char* name = nullptr;
    if (XFetchName(display_, window, &name) != 0 && name != nullptr) {
      map.title = name;
      XFree(name);
    }
    const std::lock_guard lock(mutex_);
    maps_.push_back(map);
  }

  void ReadIcon(::Window window, FirstMap& map) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, icon_, 0, 1 << 20, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count >= 2) {
      const auto* values = reinterpret_cast<const long*>(data);  // Xlib hands 32-bit data as long
      map.iconWidth = values[0];
      map.iconHeight = values[1];
      map.iconWellFormed = map.iconWidth > 0 && map.iconHeight > 0 &&
                           count >= 2 + static_cast<unsigned long>(map.iconWidth * map.iconHeight);
    }
    if (data != nullptr) XFree(data);
    map.icon32 = Icon32(display_, window).value_or(std::vector<unsigned long>{});
  }

  ::Display* display_;
  Atom icon_;
  std::map<::Window, FirstMap> watched_;  // windows past any manager, not yet mapped
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<FirstMap> maps_;
  std::thread thread_;
};

}  // namespace drel::xtest
