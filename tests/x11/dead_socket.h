// A local socket of the test's own where no Wayland compositor answers: something listens on it
// and then holds the connection, never takes it, writes garbage or closes it at once.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace drel::xtest {

// A descriptor the system handed out, closed when this goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

inline sockaddr_un LocalAddress(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  if (name.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long");
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  return address;
}

// A nonblocking connection to the socket at path; the errno of the attempt where it failed.
inline std::pair<Descriptor, int> ConnectTo(const std::filesystem::path& path) {
  Descriptor client(socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  const sockaddr_un address = LocalAddress(path);
  const int result =
      connect(client.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
  return {std::move(client), result == 0 ? 0 : errno};
}

class DeadSocket {
 public:
  enum class Peer {
    kHoldsTheConnection,  // accepts and never replies
    kNeverAccepts,        // listens, and leaves each connection in its queue
    kQueueFull,           // never accepts, and its queue of one is full: connects are refused
    kWritesGarbage,       // accepts and writes bytes no compositor sends
    kCloses,              // accepts and closes at once
  };

  DeadSocket(const std::filesystem::path& path, Peer peer)
      : listener_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    const sockaddr_un address = LocalAddress(path);
    if (bind(listener_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_.get(), peer == Peer::kQueueFull ? 0 : 16) != 0) {
      throw std::runtime_error("cannot listen on " + path.string());
    }
    if (peer == Peer::kQueueFull) FillTheQueue(path);
    if (peer == Peer::kNeverAccepts || peer == Peer::kQueueFull) return;
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    stopRead_ = Descriptor(pipeEnds[0]);
    stopWrite_ = Descriptor(pipeEnds[1]);
    server_ = std::thread([this, peer] { Serve(peer); });
  }
  ~DeadSocket() {
    if (!server_.joinable()) return;
    const char stop = 0;
    (void)!write(stopWrite_.get(), &stop, 1);
    server_.join();
  }
  DeadSocket(const DeadSocket&) = delete;
  DeadSocket& operator=(const DeadSocket&) = delete;

 private:
  // A listener with a queue of one (backlog 0) refuses connections once one waits in it.
  void FillTheQueue(const std::filesystem::path& path) {
    auto [first, error] = ConnectTo(path);
    if (error != 0) throw std::runtime_error("the first connection was refused");
    queued_.push_back(std::move(first));
    if (ConnectTo(path).second != EAGAIN) throw std::runtime_error("the queue is not full");
  }

  void Serve(Peer peer) {
    for (;;) {
      pollfd watched[2] = {{listener_.get(), POLLIN, 0}, {stopRead_.get(), POLLIN, 0}};
      if (poll(watched, 2, -1) < 0 && errno != EINTR) return;
      if (watched[1].revents != 0) return;
      if (watched[0].revents == 0) continue;
      Descriptor connection(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
      if (connection.get() < 0) continue;
      if (peer == Peer::kCloses) continue;  // closed as it goes
      if (peer == Peer::kWritesGarbage) {
        const char garbage[] = "\xde\xad\xbe\xef not a compositor \xff\xff\xff\xff";
        (void)!send(connection.get(), garbage, sizeof garbage, MSG_NOSIGNAL);
      }
      queued_.push_back(std::move(connection));
    }
  }

  Descriptor listener_;
  Descriptor stopRead_, stopWrite_;
  std::vector<Descriptor> queued_;  // the connections it holds; the server thread's once it runs
  std::thread server_;
};

}  // namespace drel::xtest
