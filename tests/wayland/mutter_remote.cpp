// The screen and the input of mutter as its own remote-desktop interfaces give them, so that the
// compositor itself sees the input (input sent to Xwayland with XTEST never leaves Xwayland) and
// the picture is what it composes:
//   mutter_remote NOTE COMMANDS ANSWERS
// Run as mutter's session program, it opens a remote-desktop session with a screen cast of the
// monitor, read through PipeWire, and once the first frame has come writes its display settings
// (DISPLAY, XAUTHORITY, WAYLAND_DISPLAY, one a line) to NOTE. It then reads gestures from
// COMMANDS, one a line, of steps "move X Y", "down BUTTON", "up BUTTON", "key CODE" (BUTTON a
// Linux input code, 272 the left button; CODE a key's, 28 Enter) and "shot FILE" (the newest
// frame, as a PNG file), and writes "ok" or what went wrong to ANSWERS once the line is done. It
// runs until COMMANDS ends; mutter ends with it.
#include <gio/gio.h>
#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/png_file.h"

namespace {

constexpr int kCallTimeoutMs = 30000;
constexpr unsigned kShift = 42;  // the left Shift key's input code

// What a GLib call hands back, freed with the right function.
struct VariantFree {
  void operator()(GVariant* v) const { g_variant_unref(v); }
};
using Variant = std::unique_ptr<GVariant, VariantFree>;
struct ObjectFree {
  void operator()(gpointer o) const { g_object_unref(o); }
};
struct SampleFree {
  void operator()(GstSample* s) const { gst_sample_unref(s); }
};
using Sample = std::unique_ptr<GstSample, SampleFree>;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "mutter_remote: %s\n", what.c_str());
  std::exit(1);
}

class RemoteDesktop {
 public:
  RemoteDesktop() {
    GError* error = nullptr;
    bus_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus_ == nullptr) Fail(std::string("no session bus: ") + error->message);
    session_ = PathOf(Call("org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                           "org.gnome.Mutter.RemoteDesktop", "CreateSession", nullptr));
    Variant id =
        Call("org.gnome.Mutter.RemoteDesktop", session_.c_str(), "org.freedesktop.DBus.Properties",
             "Get", g_variant_new("(ss)", "org.gnome.Mutter.RemoteDesktop.Session", "SessionId"));
    Variant boxed;
    {
      GVariant* inner = nullptr;
      g_variant_get(id.get(), "(v)", &inner);
      boxed.reset(inner);
    }
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "remote-desktop-session-id",
                          g_variant_new_string(g_variant_get_string(boxed.get(), nullptr)));
    const std::string cast = PathOf(
        Call("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast",
             "org.gnome.Mutter.ScreenCast", "CreateSession", g_variant_new("(a{sv})", &options)));
    // The primary monitor, without the pointer drawn into the picture.
    GVariantBuilder stream;
    g_variant_builder_init(&stream, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&stream, "{sv}", "cursor-mode", g_variant_new_uint32(0));
    stream_ = PathOf(Call("org.gnome.Mutter.ScreenCast", cast.c_str(),
                          "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
                          g_variant_new("(sa{sv})", "", &stream)));
    g_dbus_connection_signal_subscribe(bus_, "org.gnome.Mutter.ScreenCast",
                                       "org.gnome.Mutter.ScreenCast.Stream", "PipeWireStreamAdded",
                                       stream_.c_str(), nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
                                       &StreamAdded, this, nullptr);
    Call("org.gnome.Mutter.RemoteDesktop", session_.c_str(),
         "org.gnome.Mutter.RemoteDesktop.Session", "Start", nullptr);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!node_ && std::chrono::steady_clock::now() < end) {
      g_main_context_iteration(nullptr, FALSE);
      g_usleep(5000);
    }
    if (!node_) Fail("the screen cast gave no PipeWire stream");
  }
  ~RemoteDesktop() { ObjectFree{}(bus_); }
  RemoteDesktop(const RemoteDesktop&) = delete;
  RemoteDesktop& operator=(const RemoteDesktop&) = delete;

  unsigned node() const { return node_; }

  // Each returns once mutter has taken the step.
  void MoveTo(double x, double y) {
    Notify("NotifyPointerMotionAbsolute", g_variant_new("(sdd)", stream_.c_str(), x, y));
  }
  void Button(int code, bool pressed) {
    Notify("NotifyPointerButton", g_variant_new("(ib)", code, pressed));
  }
  void Key(unsigned code, bool pressed) {
    Notify("NotifyKeyboardKeycode", g_variant_new("(ub)", code, pressed));
  }

 private:
  static void StreamAdded(GDBusConnection*, const char*, const char*, const char*, const char*,
                          GVariant* parameters, gpointer self) {
    guint32 node = 0;
    g_variant_get(parameters, "(u)", &node);
    static_cast<RemoteDesktop*>(self)->node_ = node;
  }

  Variant Call(const char* name, const char* path, const char* interface, const char* method,
               GVariant* parameters) {
    GError* error = nullptr;
    GVariant* reply =
        g_dbus_connection_call_sync(bus_, name, path, interface, method, parameters, nullptr,
                                    G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs, nullptr, &error);
    if (reply == nullptr) Fail(std::string(method) + ": " + error->message);
    return Variant(reply);
  }
  static std::string PathOf(const Variant& reply) {
    const char* path = nullptr;
    g_variant_get(reply.get(), "(&o)", &path);
    return path;
  }
  void Notify(const char* method, GVariant* parameters) {
    Call("org.gnome.Mutter.RemoteDesktop", session_.c_str(),
         "org.gnome.Mutter.RemoteDesktop.Session", method, parameters);
  }

  GDBusConnection* bus_ = nullptr;
  std::string session_, stream_;
  unsigned node_ = 0;
};

// The screen cast's frames, the newest kept.
class Frames {
 public:
  explicit Frames(unsigned node) {
    const std::string description = "pipewiresrc path=" + std::to_string(node) +
                                    " always-copy=true ! videoconvert ! video/x-raw,format=BGRx ! "
                                    "appsink name=sink max-buffers=1 drop=true sync=false";
    GError* error = nullptr;
    pipeline_ = gst_parse_launch(description.c_str(), &error);
    if (pipeline_ == nullptr) Fail(std::string("no pipeline: ") + error->message);
    sink_ = GST_APP_SINK(gst_bin_get_by_name(GST_BIN(pipeline_), "sink"));
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
      Fail("the pipeline does not play");
    }
  }
  ~Frames() {
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    ObjectFree{}(sink_);
    ObjectFree{}(pipeline_);
  }
  Frames(const Frames&) = delete;
  Frames& operator=(const Frames&) = delete;

  // The newest frame, waiting up to the timeout for the first.
  GstSample* Newest(GstClockTime firstTimeout) {
    while (GstSample* sample = gst_app_sink_try_pull_sample(sink_, 0)) newest_.reset(sample);
    if (!newest_) newest_.reset(gst_app_sink_try_pull_sample(sink_, firstTimeout));
    return newest_.get();
  }

 private:
  GstElement* pipeline_ = nullptr;
  GstAppSink* sink_ = nullptr;
  Sample newest_;
};

bool WriteFrame(GstSample* sample, const std::string& file) {
  GstVideoInfo info;
  if (!gst_video_info_from_caps(&info, gst_sample_get_caps(sample))) return false;
  GstVideoFrame frame;
  if (!gst_video_frame_map(&frame, &info, gst_sample_get_buffer(sample), GST_MAP_READ)) {
    return false;
  }
  drel::testing::RgbPicture picture{GST_VIDEO_INFO_WIDTH(&info), GST_VIDEO_INFO_HEIGHT(&info), {}};
  const auto* bytes = static_cast<const guint8*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
  const int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
  picture.pixels.reserve(static_cast<std::size_t>(picture.width * picture.height));
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const guint8* p = bytes + y * stride + x * 4;  // B, G, R, unused
      picture.pixels.push_back((static_cast<unsigned long>(p[2]) << 16) |
                               (static_cast<unsigned long>(p[1]) << 8) | p[0]);
    }
  }
  gst_video_frame_unmap(&frame);
  return drel::testing::WritePng(file, picture);
}

// Runs one line's steps; empty when they all went to the compositor, else what went wrong.
std::string RunLine(RemoteDesktop& desktop, Frames& frames, const std::string& line) {
  std::istringstream steps(line);
  for (std::string what; steps >> what;) {
    if (what == "shot") {
      std::string file;
      if (!(steps >> file)) return "file missing";
      GstSample* newest = frames.Newest(10 * GST_SECOND);
      if (newest == nullptr) return "no frame";
      if (!WriteFrame(newest, file)) return "the frame could not be written";
      continue;
    }
    int value = 0, second = 0;
    if (!(steps >> value) || (what == "move" && !(steps >> second))) return "numbers missing";
    if (what == "move") {
      desktop.MoveTo(value, second);
    } else if (what == "down" || what == "up") {
      desktop.Button(value, what == "down");
    } else if (what == "key") {
      desktop.Key(static_cast<unsigned>(value), true);
      desktop.Key(static_cast<unsigned>(value), false);
    } else {
      return "unknown step " + what;
    }
  }
  return {};
}

void WriteNote(const std::string& note) {
  const std::string part = note + ".part";
  std::ofstream out(part);
  for (const char* name : {"DISPLAY", "XAUTHORITY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    out << (value != nullptr ? value : "") << '\n';
  }
  out.close();
  std::rename(part.c_str(), note.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  gst_init(&argc, &argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: mutter_remote NOTE COMMANDS ANSWERS\n");
    return 2;
  }
  RemoteDesktop desktop;
  // Mutter makes its pointer and keyboard at their first use, and a client that starts before
  // then has none: a press soon after them would find the client still without its pointer.
  desktop.MoveTo(0, 0);
  desktop.Key(kShift, true);
  desktop.Key(kShift, false);
  Frames frames(desktop.node());
  if (frames.Newest(30 * GST_SECOND) == nullptr) Fail("the screen cast sent no frame");
  WriteNote(argv[1]);
  std::ifstream commands(argv[2]);
  std::ofstream answers(argv[3]);
  for (std::string line; std::getline(commands, line);) {
    const std::string wrong = RunLine(desktop, frames, line);
    answers << (wrong.empty() ? "ok" : wrong) << std::endl;
  }
  return 0;
}
