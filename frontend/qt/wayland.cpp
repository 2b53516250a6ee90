// One round trip with the compositor on a connection of our own, on the socket interface itself:
// the client library connects without a time limit and would parse whatever comes back, where
// a socket that never answers, or an X server's, must neither hold up the start nor crash it.
#include "frontend/qt/wayland.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace drel::qt {
namespace {

using Clock = std::chrono::steady_clock;

// A descriptor the system handed out, closed when this goes.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// When the whole probe must be done by.
struct Deadline {
  Clock::time_point at;
  std::chrono::milliseconds patience;

  bool Passed() const { return Clock::now() >= at; }
  int MillisecondsLeft() const {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(at - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
  }
  // What did not come in time, in words.
  std::string Missed(const std::string& what) const {
    return what + " within " + std::to_string(patience.count()) + " ms";
  }
};

// Whether the descriptor is ready for these events (or has failed) before the deadline.
bool WaitFor(int fd, short events, const Deadline& deadline) {
  pollfd watched{fd, events, 0};
  for (;;) {
    const int ready = poll(&watched, 1, deadline.MillisecondsLeft());
    if (ready > 0) return true;  // a hang-up or an error too: the next call says which
    if (ready == 0 || errno != EINTR) return false;
  }
}

// The socket the client library connects to: WAYLAND_DISPLAY as a path, or a name in the
// runtime folder. Empty where the library would find none.
std::string SocketPath(const std::string& display) {
  if (display.front() == '/') return display;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return {};
  return std::string(runtime) + "/" + display;
}

// Connects the nonblocking socket; empty once connected, else why not. A listener whose queue
// is full, as one that never accepts has, refuses at once (EAGAIN) until it makes room.
std::string Connect(int fd, const std::string& path, const Deadline& deadline) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return "its path is too long";
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  for (;;) {
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return {};
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return std::strerror(errno);
    if (deadline.Passed()) return deadline.Missed("it took no connection");
    poll(nullptr, 0, 10);
  }
}

// Sends wl_display.sync (object 1, request 0) for a callback of id 2, and reads the first
// message back: empty where it is that callback's done event (object 2, event 0, one argument),
// as a compositor sends it first, else why not.
std::string RoundTrip(int fd, const Deadline& deadline) {
  constexpr std::uint32_t kMessageSize = 12;  // the header's two words and one argument
  const std::array<std::uint32_t, 3> sync = {1, (kMessageSize << 16) | 0, 2};
  if (send(fd, sync.data(), kMessageSize, MSG_NOSIGNAL) != kMessageSize) {
    return std::strerror(errno);
  }
  std::array<std::uint32_t, 3> reply{};
  auto* bytes = reinterpret_cast<char*>(reply.data());
  for (std::size_t got = 0; got < kMessageSize;) {
    if (!WaitFor(fd, POLLIN, deadline)) return deadline.Missed("no reply");
    const ssize_t read = recv(fd, bytes + got, kMessageSize - got, 0);
    if (read == 0) return "it closed the connection";
    if (read < 0 && errno != EINTR && errno != EAGAIN) return std::strerror(errno);
    if (read > 0) got += static_cast<std::size_t>(read);
  }
  if (reply[0] != 2 || reply[1] != ((kMessageSize << 16) | 0)) {
    return "its reply is not a Wayland compositor's";
  }
  return {};
}

// Where WAYLAND_DISPLAY is set and no compositor answers: where the game asked, and what came.
WaylandAnswer Unanswered(const std::string& where, const std::string& what) {
  return {false, "no Wayland compositor answers on '" + where + "' (" + what + ")"};
}

bool IsLocalStreamSocket(int fd) {
  int type = 0, domain = 0;
  socklen_t size = sizeof type;
  return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0 && type == SOCK_STREAM &&
         getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &size) == 0 && domain == AF_UNIX;
}

// A connection handed over by the compositor that started the program: the client library
// takes it before WAYLAND_DISPLAY, and what is sent on it is the toolkit's, so it is only
// checked to be a local stream socket.
WaylandAnswer HandedSocket(const char* number) {
  char* end = nullptr;
  const long fd = std::strtol(number, &end, 10);
  const bool isNumber = *number != '\0' && *end == '\0' && fd >= 0 && fd <= INT32_MAX;
  if (isNumber && IsLocalStreamSocket(static_cast<int>(fd))) return {true, {}};
  return Unanswered("WAYLAND_SOCKET=" + std::string(number), "no local stream socket");
}

}  // namespace

WaylandAnswer AskTheCompositor(std::chrono::milliseconds patience) {
  const QByteArray display = qgetenv("WAYLAND_DISPLAY");
  if (display.isEmpty()) return {};
  if (const char* handed = std::getenv("WAYLAND_SOCKET")) return HandedSocket(handed);
  const std::string path = SocketPath(display.toStdString());
  if (path.empty()) return Unanswered(display.toStdString(), "XDG_RUNTIME_DIR is not set");
  const Deadline deadline{Clock::now() + patience, patience};
  const FileDescriptor connection(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (connection.get() < 0) return Unanswered(path, std::strerror(errno));
  std::string failure = Connect(connection.get(), path, deadline);
  if (failure.empty()) failure = RoundTrip(connection.get(), deadline);
  if (failure.empty()) return {true, {}};
  return Unanswered(path, failure);
}

bool OnWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace drel::qt
