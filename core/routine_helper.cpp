/*
 * Two coroutines that wait by yielding to the engine, then report through a callback, which may be
 * empty. Download polls a shared Result once per frame until the web client's reply has filled it.
 */
#include "core/routine_helper.h"

#include <memory>

#include "engine/engine.h"

engine::Routine RoutineHelper::DoSomeThing(float seconds, std::function<void()> callback) {
  co_await engine::WaitSeconds{seconds};
  if (callback) callback();
}

// Parameters are taken by value because the coroutine outlives the call that started it.
engine::Routine RoutineHelper::Download(std::string url, std::function<void(bool, const std::string&)> onResult) {
  struct Result {
    bool done = false;
    engine::WebResponse response;
  };
  // Shared with the request: a routine stopped before the answer leaves the answer nowhere to land.
  auto result = std::make_shared<Result>();
  engine::WebRequest request;
  request.url = std::move(url);
  engine::Engine::Current().web().Send(std::move(request), [result](const engine::WebResponse& r) {
    result->response = r;
    result->done = true;
  });
  while (!result->done) co_await engine::NextFrame{};
  if (!onResult) co_return;
  if (result->response.ok)
    onResult(true, result->response.body);
  else
    onResult(false, "");
}
