#pragma once
// Loopback ports for network tests: one that refuses connections, and a free number for a
// server a test starts itself.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing_support {

/// A socket bound to 127.0.0.1 on a port the system picks, never listening: connections to
/// the port are refused while it stays open. Returns the socket; the port goes to `port`.
inline int BindLoopbackPort(int* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  *port = ntohs(a.sin_port);
  return fd;
}

/// A loopback port that nobody holds now (free for a server, refused until one listens).
inline int FreeLoopbackPort() {
  int port = 0;
  ::close(BindLoopbackPort(&port));
  return port;
}

/// A loopback port that refuses connections for as long as this object lives.
class ClosedLoopbackPort {
 public:
  ClosedLoopbackPort() : fd_(BindLoopbackPort(&port_)) {}
  ~ClosedLoopbackPort() { ::close(fd_); }
  ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
  ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;
  int Port() const { return port_; }

 private:
  int port_ = 0;
  int fd_;
};

}  // namespace testing_support
