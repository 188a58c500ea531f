/*
 * Routes requests to the current engine's client, adding the system that owns it on first use;
 * without an engine, Send finishes the request itself so a waiting caller still sees it done.
 */
#include "engine/net/HttpSystem.h"

#include "engine/core/Engine.h"

namespace eng {

HttpClient* Http::Client() {
  if (!Engine::Exists()) return nullptr;
  Engine& engine = Engine::Current();
  HttpSystem* system = engine.GetSystem<HttpSystem>();
  if (!system) system = &engine.AddSystem<HttpSystem>();
  return &system->client();
}

void Http::Send(const std::shared_ptr<WebRequest>& request) {
  if (!request) return;
  if (HttpClient* client = Client())
    client->Send(request);
  else
    request->Finish(WebResult::ConnectionError, 0, "no engine to run the request");
}

}  // namespace eng
