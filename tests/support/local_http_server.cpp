/*
 * Serves HTTP requests on the loopback address from one background thread, which waits in poll()
 * on the listening socket, a wake pipe and the open connections. The constructor has the socket
 * listening before it starts that thread, and the destructor wakes and joins it before closing the
 * descriptors. Routes and request lines are shared with the test's thread under mutex_; the
 * connections belong to the serving thread alone.
 */
#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

LocalHttpServer::LocalHttpServer() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("socket");
  const int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port; getsockname() below reads it back for Url().
  addr.sin_port = 0;
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0)
    throw std::runtime_error("bind");
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  if (::pipe(wakeFds_) != 0) throw std::runtime_error("pipe");
  thread_ = std::thread([this] { Serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  // Set before the byte is written, so the woken loop sees it and ends; without the byte, poll()
  // could sleep on for up to 1000 ms.
  stop_ = true;
  const char byte = 1;
  [[maybe_unused]] auto n = ::write(wakeFds_[1], &byte, 1);
  thread_.join();
  ::close(listenFd_);
  ::close(wakeFds_[0]);
  ::close(wakeFds_[1]);
}

void LocalHttpServer::Route(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(reply);
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LocalHttpServer::RequestLines() const {
  std::lock_guard lock(mutex_);
  return requestLines_;
}

std::string LocalHttpServer::Answer(const std::string& request, bool& hang) {
  const std::string line = request.substr(0, request.find("\r\n"));
  const auto sp1 = line.find(' ');
  const auto sp2 = line.find(' ', sp1 + 1);
  const std::string method = line.substr(0, sp1);
  const std::string path = line.substr(sp1 + 1, sp2 - sp1 - 1);
  Reply reply;
  {
    // The line is kept before the route is looked up, so requests for unknown paths and hanging
    // routes are listed too.
    std::lock_guard lock(mutex_);
    requestLines_.push_back(line);
    auto it = routes_.find(path);
    if (it != routes_.end()) reply = it->second;
    else reply = Reply{404, {}, "not found", false};
  }
  hang = reply.hang;
  if (hang) return {};
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\n";
  out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
  for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
  out += "\r\n";
  if (method != "HEAD") out += reply.body;
  return out;
}

void LocalHttpServer::Serve() {
  struct Conn {
    int fd;
    std::string in;
    bool hanging = false;
  };
  std::vector<Conn> conns;
  while (!stop_) {
    std::vector<pollfd> fds{{listenFd_, POLLIN, 0}, {wakeFds_[0], POLLIN, 0}};
    for (const auto& c : conns) fds.push_back({c.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), 1000) < 0) continue;
    if (fds[0].revents & POLLIN) {
      const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) conns.push_back({fd, {}});
    }
    // conns[i] pairs with fds[i + 2], after the two fixed entries. A connection accepted just
    // above has no entry yet, so the bound comes from fds and it waits for the next round.
    for (std::size_t i = 0; i + 2 < fds.size(); ++i) {
      Conn& c = conns[i];
      if (!(fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      const ssize_t n = ::read(c.fd, buf, sizeof buf);
      if (n <= 0) {
        ::close(c.fd);
        // Only marked here: erasing inside the loop would shift later connections away from their
        // poll entries.
        c.fd = -1;
        continue;
      }
      if (c.hanging) continue;  // say nothing until the client gives up
      c.in.append(buf, static_cast<std::size_t>(n));
      if (c.in.find("\r\n\r\n") == std::string::npos) continue;
      bool hang = false;
      const std::string out = Answer(c.in, hang);
      if (hang) {
        c.hanging = true;
        continue;
      }
      std::size_t sent = 0;
      while (sent < out.size()) {
        // Without MSG_NOSIGNAL, a client that has already gone would raise SIGPIPE and end the
        // test program.
        const ssize_t w = ::send(c.fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
        if (w <= 0) break;
        sent += static_cast<std::size_t>(w);
      }
      ::close(c.fd);
      c.fd = -1;
    }
    std::erase_if(conns, [](const Conn& c) { return c.fd < 0; });
  }
  for (auto& c : conns) ::close(c.fd);
}
