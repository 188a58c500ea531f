#include "app/Driver.h"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include "app/AdsState.h"
#include "app/InputActions.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/data/DebugState.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "platform/sandbox/SandboxAdNetwork.h"

namespace app {

namespace {

using nlohmann::json;

struct CommandError {
  std::string text;
};

[[noreturn]] void Fail(std::string text) { throw CommandError{std::move(text)}; }

const json& Member(const json& cmd, const char* name) {
  auto it = cmd.find(name);
  if (it == cmd.end()) Fail(std::string("missing \"") + name + "\"");
  return *it;
}

bool BoolMember(const json& cmd, const char* name) {
  const json& v = Member(cmd, name);
  if (!v.is_boolean()) Fail(std::string("\"") + name + "\" must be true or false");
  return v.get<bool>();
}

json SceneJson(eng::Engine& engine) {
  const eng::Scene* s = engine.activeScene();
  return {{"name", s ? s->name() : ""}, {"index", s ? s->buildIndex() : -1}};
}

}  // namespace

Driver::Driver(eng::Engine& engine, std::function<void()> runFrame)
    : engine_(engine), runFrame_(std::move(runFrame)) {}

json Driver::Handle(const std::string& line) {
  json cmd = json::parse(line, nullptr, false);
  json reply;
  if (cmd.is_discarded()) {
    reply = {{"ok", false}, {"error", "not valid JSON"}};
  } else if (!cmd.is_object() || !cmd.contains("cmd") || !cmd["cmd"].is_string()) {
    reply = {{"ok", false}, {"error", "a command is an object with a string \"cmd\""}};
  } else {
    try {
      reply = Dispatch(cmd);
    } catch (const CommandError& e) {
      reply = {{"ok", false}, {"error", e.text}};
    } catch (const std::exception& e) {
      reply = {{"ok", false}, {"error", e.what()}};
    }
    reply["cmd"] = cmd["cmd"];
  }
  if (cmd.is_object() && cmd.contains("id")) reply["id"] = cmd["id"];
  return reply;
}

json Driver::Dispatch(const json& cmd) {
  const std::string name = cmd["cmd"].get<std::string>();
  if (name == "step") return Step(cmd);
  if (name == "tap") return Tap(cmd);
  if (name == "key") return KeyPress(cmd);
  if (name == "click") return Click(cmd);
  if (name == "focus") return AppEvent(cmd, true);
  if (name == "pause") return AppEvent(cmd, false);
  if (name == "load") return Load(cmd);
  if (name == "setpref") return SetPref(cmd);
  if (name == "ad") return Ad(cmd);
  if (name == "state") {
    json state = eng::DebugState::Dump();
    state["ok"] = true;
    return state;
  }
  if (name == "quit") {
    quit_ = true;
    return {{"ok", true}};
  }
  Fail("unknown command \"" + name + "\"");
}

json Driver::Frames(long n) {
  for (long i = 0; i < n && !engine_.quitRequested(); ++i) runFrame_();
  json reply = {{"ok", true},
                {"frame", eng::Time::frameCount()},
                {"time", eng::Time::time()},
                {"scene", SceneJson(engine_)}};
  // The game closed itself (the menu's quit prompt): no more frames run, the driver ends.
  if (engine_.quitRequested()) reply["appQuit"] = true;
  return reply;
}

json Driver::Step(const json& cmd) {
  long frames = 1;
  if (cmd.contains("frames")) {
    const json& f = cmd["frames"];
    if (!f.is_number_integer() || f.get<long>() < 0) Fail("\"frames\" must be a whole number >= 0");
    frames = f.get<long>();
  } else if (cmd.contains("seconds")) {
    const json& s = cmd["seconds"];
    if (!s.is_number() || !(s.get<double>() >= 0)) Fail("\"seconds\" must be a number >= 0");
    const double wanted = std::ceil(s.get<double>() * 60.0 - 1e-6);
    frames = wanted > kMaxStepFrames ? kMaxStepFrames + 1 : static_cast<long>(wanted);
  }
  if (frames > kMaxStepFrames) Fail("at most 10000000 frames per step");
  return Frames(frames);
}

json Driver::Tap(const json& cmd) {
  std::string error;
  const std::string units = cmd.value("units", "");
  auto p = ResolvePoint(Member(cmd, "x"), Member(cmd, "y"), units, error);
  if (!p) Fail(error);
  QueueTapAt(*p);
  json reply = Frames(2);
  reply["point"] = {p->x, p->y};
  return reply;
}

json Driver::KeyPress(const json& cmd) {
  const json& n = Member(cmd, "name");
  const eng::Key key = n.is_string() ? eng::KeyFromName(n.get<std::string>()) : eng::Key::None;
  if (key == eng::Key::None) Fail("unknown key");
  eng::Input::QueueKey(key, true);
  runFrame_();
  eng::Input::QueueKey(key, false);
  return Frames(1);
}

json Driver::Click(const json& cmd) {
  std::string name, label, error;
  const bool byName = cmd.contains("name");
  if (byName && cmd["name"].is_string()) name = cmd["name"].get<std::string>();
  if (!byName && cmd.contains("label") && cmd["label"].is_string())
    label = cmd["label"].get<std::string>();
  if (!byName && !cmd.contains("label")) Fail("click needs \"name\" or \"label\"");
  auto p = FindButton(byName ? &name : nullptr, byName ? nullptr : &label, error);
  if (!p) Fail(error);
  QueueTapAt(*p);
  json reply = Frames(2);
  reply["point"] = {p->x, p->y};
  return reply;
}

json Driver::AppEvent(const json& cmd, bool focus) {
  const bool value = BoolMember(cmd, "value");
  if (focus)
    engine_.QueueFocus(value);
  else
    engine_.QueuePause(value);
  return Frames(1);
}

json Driver::Load(const json& cmd) {
  const json& scene = Member(cmd, "scene");
  bool ok = false;
  if (scene.is_string())
    ok = engine_.LoadScene(scene.get<std::string>());
  else if (scene.is_number_integer())
    ok = engine_.LoadScene(scene.get<int>());
  else
    Fail("\"scene\" must be a name or a build position");
  if (!ok) Fail("no such scene: " + scene.dump());
  return Frames(1);
}

json Driver::SetPref(const json& cmd) {
  const json& key = Member(cmd, "key");
  const json& type = Member(cmd, "type");
  const json& value = Member(cmd, "value");
  if (!key.is_string()) Fail("\"key\" must be a string");
  const std::string k = key.get<std::string>();
  const std::string t = type.is_string() ? type.get<std::string>() : "";
  bool saved = false;
  if (t == "int") {
    if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
        value.get<std::int64_t>() > std::numeric_limits<int>::max())
      Fail("an int value must be a whole number in 32-bit range");
    saved = eng::Prefs::SetInt(k, value.get<int>());
  } else if (t == "float") {
    if (!value.is_number()) Fail("a float value must be a number");
    saved = eng::Prefs::SetFloat(k, value.get<float>());
  } else if (t == "string") {
    if (!value.is_string()) Fail("a string value must be a string");
    saved = eng::Prefs::SetString(k, value.get<std::string>());
  } else {
    Fail("\"type\" must be \"int\", \"float\" or \"string\"");
  }
  if (!saved) Fail("the preference store did not save the value");
  return {{"ok", true}};
}

void Driver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quit_ && !engine_.quitRequested() && std::getline(in, line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    out << Handle(line).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'
        << std::flush;
  }
}

}  // namespace app

namespace app {

json Driver::Ad(const json& cmd) {
  const json& action = Member(cmd, "action");
  if (!action.is_string()) Fail("\"action\" must be watch, close or skip");
  auto* net = platform::SandboxAdNetwork::Current();
  if (!net) Fail("no sandbox ad network");
  std::string error;
  if (!net->Act(action.get<std::string>(), error)) Fail(error);
  // One frame, so what the advert's events set off has run before the reply.
  json reply = Frames(1);
  reply["ads"] = AdsState();
  return reply;
}

}  // namespace app
