#pragma once
// Web requests (GET, HEAD, file download), every one with a time-out. Answers arrive on the
// main thread, through the dispatcher, in a later frame. Tests swap in a fake client.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

struct WebResponse {
  bool ok = false;          // transport succeeded and the status is 2xx
  long status = 0;          // HTTP status, 0 when no answer came
  std::string error;        // why it failed ("timeout", "offline", ...)
  std::map<std::string, std::string> headers;  // lower-case names
  std::string body;
};

struct WebRequest {
  enum class Method { Get, Head } method = Method::Get;
  std::string url;
  std::map<std::string, std::string> headers;
  double timeoutSeconds = 10;         // the whole request, connection included
  double connectTimeoutSeconds = 5;   // the connection alone (bounded by the whole time-out)
  // When set, a 2xx body is written whole (atomically) to this file instead of the response's
  // body; any other answer leaves the file as it was.
  std::string downloadPath;
  std::function<void(double)> onProgress;  // 0..1, on the main thread
};

class WebClient {
 public:
  virtual ~WebClient() = default;
  // The callback runs on the main thread.
  virtual void Send(WebRequest request, std::function<void(const WebResponse&)> done) = 0;
};

class Engine;
// The libcurl client: requests run on a worker thread and answer through the dispatcher.
std::unique_ptr<WebClient> MakeDefaultWebClient(Engine& engine);

// Connectivity as the device reports it; the driver's `network on|off` switches it.
class Network {
 public:
  bool reachable() const { return reachable_; }
  void SetReachable(bool on) { reachable_ = on; }

 private:
  bool reachable_ = true;
};

}  // namespace engine
