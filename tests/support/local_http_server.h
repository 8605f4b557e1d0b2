#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests of the real web client. One thread polls every
// connection; each route answers whole and closes, except a route set to hang, which never answers.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::map<std::string, std::string> headers;
    std::string body;
    bool hang = false;  // read the request, then say nothing until the server stops
  };

  LocalHttpServer();  // listens on an ephemeral port and starts serving
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  void Route(const std::string& path, Reply reply);
  std::string Url(const std::string& path) const;
  int port() const { return port_; }
  // Request lines seen so far ("GET /x HTTP/1.1").
  std::vector<std::string> RequestLines() const;

 private:
  void Serve();
  std::string Answer(const std::string& request, bool& hang);

  int listenFd_ = -1;
  int wakeFds_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<bool> stop_ = false;
  mutable std::mutex mutex_;
  std::map<std::string, Reply> routes_;
  std::vector<std::string> requestLines_;
  std::thread thread_;
};
