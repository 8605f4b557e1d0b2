#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

namespace {
// Placeholder until the libcurl client lands: every request fails as offline.
class OfflineWebClient : public WebClient {
 public:
  explicit OfflineWebClient(Engine& e) : engine_(e) {}
  void Send(WebRequest request, std::function<void(const WebResponse&)> done) override {
    engine_.dispatcher().Post([done = std::move(done), url = request.url] {
      WebResponse r;
      r.error = "offline";
      done(r);
    });
  }

 private:
  Engine& engine_;
};
}  // namespace

std::unique_ptr<WebClient> MakeDefaultWebClient(Engine& engine) { return std::make_unique<OfflineWebClient>(engine); }

}  // namespace engine
