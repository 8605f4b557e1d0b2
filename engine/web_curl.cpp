// The libcurl web client. Requests queue for a small pool of worker threads; answers and progress
// are posted to the engine's dispatcher, so callers only ever see them on the main thread.
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/strings.h"

namespace engine {

namespace {

constexpr int kWorkers = 4;

// libcurl's global set-up has to come before its first handle. The client's constructor calls this
// before a worker can exist, and call_once makes a second client's call do nothing.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for a negative char, which a non-ASCII byte gives
  // where char is signed.
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// A header line with CR or LF would smuggle in further headers.
bool SafeHeader(const std::string& name, const std::string& value) {
  auto bad = [](char ch) { return ch == '\r' || ch == '\n' || ch == '\0'; };
  return !name.empty() && std::none_of(name.begin(), name.end(), bad) &&
         name.find(':') == std::string::npos && std::none_of(value.begin(), value.end(), bad);
}

// Send checks and queues, the workers block in Perform, and the dispatcher carries the results
// back. mutex_ guards queue_, idle_ and the growth of workers_; a transfer runs without the lock,
// so a slow request does not hold up Send.
class CurlWebClient : public WebClient {
 public:
  explicit CurlWebClient(Engine& engine) : engine_(engine) { GlobalInit(); }

  ~CurlWebClient() override {
    {
      std::lock_guard lock(mutex_);
      // Set under the mutex, so a worker cannot test the wait condition, miss the change and then
      // sleep through notify_all. Running transfers see the flag in OnProgress and abort, so the
      // joins below need not wait out a whole time-out.
      stopping_ = true;
      queue_.clear();  // nobody is left to answer
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
  }

  void Send(WebRequest request, std::function<void(const WebResponse&)> done) override {
    if (!engine_.network().reachable()) {
      Fail(std::move(done), "offline");
      return;
    }
    const std::string scheme = Lower(request.url.substr(0, request.url.find("://")));
    if (request.url.find("://") == std::string::npos || (scheme != "http" && scheme != "https")) {
      Log::Warning("[Web] Refused request to '{}': only http and https", request.url);
      Fail(std::move(done), "unsupported url");
      return;
    }
    for (const auto& [name, value] : request.headers)
      if (!SafeHeader(name, value)) {
        Log::Warning("[Web] Refused request to {}: a header has line breaks", request.url);
        Fail(std::move(done), "bad header");
        return;
      }
    {
      std::lock_guard lock(mutex_);
      queue_.push_back({std::move(request), std::move(done)});
      // Threads are made on demand, up to kWorkers, when more jobs wait than workers idle. With
      // one idle worker a first job adds no thread; a second one queued before that worker wakes
      // gives 1 < 2 and adds one.
      if (workers_.size() < static_cast<std::size_t>(kWorkers) && static_cast<std::size_t>(idle_) < queue_.size())
        workers_.emplace_back([this] { WorkLoop(); });
    }
    wake_.notify_one();
  }

 private:
  struct Job {
    WebRequest request;
    std::function<void(const WebResponse&)> done;
  };
  // The user pointer of the libcurl callbacks. It points at Perform's argument and locals, which
  // holds because curl_easy_perform returns only when the transfer is over.
  struct Transfer {
    CurlWebClient* client;
    const WebRequest* request;
    WebResponse* response;
    double lastProgress = -1;
  };

  // Refusals are posted like real answers, so Send itself does not call the caller's callback.
  void Fail(std::function<void(const WebResponse&)> done, std::string error) {
    engine_.dispatcher().Post([done = std::move(done), error = std::move(error)] {
      WebResponse r;
      r.error = error;
      if (done) done(r);
    });
  }

  void WorkLoop() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        ++idle_;
        // The condition is tested before sleeping, so a new worker takes a job queued before it
        // started, even if notify_one found nobody waiting.
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        --idle_;
        if (stopping_) return;
        job = std::move(queue_.front());
        queue_.pop_front();
      }
      WebResponse response = Perform(job.request);
      if (stopping_) return;
      engine_.dispatcher().Post([done = std::move(job.done), response = std::move(response)] {
        if (done) done(response);
      });
    }
  }

  // The body gathers in memory, for downloads too. Returning any count other than the one received
  // would make libcurl abort with a write error.
  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    t->response->body.append(data, size * count);
    return size * count;
  }

  // Called for each header line. Names are stored in lower case, and a name sent twice keeps its
  // last value.
  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
      t->response->headers.clear();  // a redirect or "100 Continue": only the last answer counts
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
      t->response->headers[Lower(std::string(Trim(line.substr(0, colon))))] = Trim(line.substr(colon + 1));
    }
    return size * count;
  }

  static int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (t->client->stopping_) return 1;  // the engine is going away: abort the transfer
    if (t->request->onProgress && total > 0) {
      const double fraction = std::clamp(static_cast<double>(now) / static_cast<double>(total), 0.0, 1.0);
      // Posts in steps of at least 0.01 to spare the dispatcher: after 0.50, 0.505 stays silent
      // and 0.52 goes out. lastProgress starts at -1, so the first fraction passes even at 0, and
      // the second test lets 1.0 through after 0.995.
      if (fraction - t->lastProgress >= 0.01 || (fraction == 1.0 && t->lastProgress < 1.0)) {
        t->lastProgress = fraction;
        t->client->engine_.dispatcher().Post([cb = t->request->onProgress, fraction] { cb(fraction); });
      }
    }
    return 0;
  }

  WebResponse Perform(const WebRequest& request) {
    WebResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
      response.error = "cannot start request";
      return response;
    }
    Transfer transfer{this, &request, &response};
    // libcurl takes a total time-out of 0 as no limit, so zero and negative values become 1 ms.
    // The connection's share is capped by the total: 3 s in all and 5 s to connect give 3000 ms
    // for both.
    const auto totalMs = static_cast<long>(std::max(request.timeoutSeconds, 0.001) * 1000);
    const auto connectMs = std::min(totalMs, static_cast<long>(std::max(request.connectTimeoutSeconds, 0.001) * 1000));
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for time-outs, which does not go with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "cavolta");
    if (request.method == WebRequest::Method::Head) curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    // Progress calls are off by default. They are needed even without onProgress, because they
    // also carry the abort on shutdown.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers)
      headers = curl_slist_append(headers, (name + ": " + value).c_str());
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    // libcurl does not copy the header list, so it is freed only after the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (code == CURLE_OPERATION_TIMEDOUT) {
      response.error = "timeout";
    } else if (code != CURLE_OK) {
      response.error = curl_easy_strerror(code);
    } else if (response.status < 200 || response.status >= 300) {
      response.error = "http " + std::to_string(response.status);
    } else {
      response.ok = true;
    }
    // A plain request keeps the body of an error answer for the caller; a download drops it and
    // returns before the file is touched.
    if (!response.ok) {
      if (!stopping_) Log::Warning("[Web] {} failed: {}", request.url, response.error);
      if (!request.downloadPath.empty()) response.body.clear();
      return response;
    }
    if (!request.downloadPath.empty()) {
      if (!files::WriteFileAtomic(request.downloadPath, response.body)) {
        response.ok = false;
        response.error = "cannot write file";
      }
      response.body.clear();
    }
    // Without a known length OnProgress reports nothing, so the final 1.0 is posted here, ahead of
    // the response that WorkLoop posts. It is not repeated if it already went out.
    if (response.ok && request.onProgress && transfer.lastProgress < 1.0)
      engine_.dispatcher().Post([cb = request.onProgress] { cb(1.0); });
    return response;
  }

  Engine& engine_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<std::thread> workers_;
  int idle_ = 0;
  // Atomic because OnProgress, Perform and WorkLoop also read it without the mutex.
  std::atomic<bool> stopping_ = false;
};

}  // namespace

std::unique_ptr<WebClient> MakeDefaultWebClient(Engine& engine) { return std::make_unique<CurlWebClient>(engine); }

}  // namespace engine
