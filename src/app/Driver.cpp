/*
 * Serves a line-based JSON protocol on top of the frame loop. Run reads a line, Handle parses it
 * and passes it to Dispatch, and Dispatch picks the command's method by name. Commands that act on
 * the game queue their input or request first and then run frames through `runFrame_`, so the
 * reply describes the game after the effect had frames to run in. A command reports a problem by
 * throwing, and Handle turns that into an error reply, so the session goes on after a bad command.
 */
#include "app/Driver.h"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>

#include <fmt/format.h>

#include "app/AdsState.h"
#include "app/InputActions.h"
#include "app/Loop.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/data/DebugState.h"
#include "engine/data/JsonLimits.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Time.h"
#include "platform/sandbox/SandboxAdNetwork.h"

namespace app {

namespace {

using nlohmann::json;

// Thrown by Fail and caught in Handle. It does not derive from std::exception, so it needs its own
// catch clause there.
struct CommandError {
  std::string text;
};

[[noreturn]] void Fail(std::string text) { throw CommandError{std::move(text)}; }

// The reference points into `cmd`, so it must not outlive the command object that Handle owns.
const json& Member(const json& cmd, const char* name) {
  auto it = cmd.find(name);
  if (it == cmd.end()) Fail(std::string("missing \"") + name + "\"");
  return *it;
}

/// A whole number within [min, max]; values beyond the 64-bit range or their type's range are
/// refused rather than wrapped.
long long WholeNumber(const json& v, long long min, long long max, const std::string& what) {
  const std::string rule =
      what + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
  // The parser stores non-negative integers as unsigned and negative ones as signed. Comparing as
  // unsigned first refuses a value above the signed 64-bit range before the cast could wrap it.
  // This branch tests only `max`, so callers must pass a `min` of 0 or less and a `max` that is
  // not negative. A number written as 5.0 is a float and is refused further down.
  if (v.is_number_unsigned()) {
    if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) Fail(rule);
    return static_cast<long long>(v.get<std::uint64_t>());
  }
  if (!v.is_number_integer()) Fail(rule);
  const auto n = v.get<std::int64_t>();
  if (n < min || n > max) Fail(rule);
  return n;
}

/// A finite number within [min, max].
double FiniteNumber(const json& v, double min, double max, const std::string& what) {
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < min ||
      v.get<double>() > max)
    Fail(what + " must be a finite number from " + fmt::format("{:g}", min) + " to " +
         fmt::format("{:g}", max));
  return v.get<double>();
}

bool BoolMember(const json& cmd, const char* name) {
  const json& v = Member(cmd, name);
  if (!v.is_boolean()) Fail(std::string("\"") + name + "\" must be true or false");
  return v.get<bool>();
}

// With no active scene the name is empty and the index is -1, so the reply keeps the same shape.
json SceneJson(eng::Engine& engine) {
  const eng::Scene* s = engine.activeScene();
  return {{"name", s ? s->name() : ""}, {"index", s ? s->buildIndex() : -1}};
}

}  // namespace

Driver::Driver(eng::Engine& engine, std::function<void()> runFrame)
    : engine_(engine), runFrame_(std::move(runFrame)) {}

json Driver::Handle(const std::string& line) {
  // Replies copy the command's "id"; copying and printing recurse, so depth is refused first.
  if (!eng::JsonDepthWithin(line, kMaxDepth))
    return {{"ok", false}, {"error", "commands may nest at most 64 deep"}};
  // With exceptions switched off, bad JSON gives a discarded value, which the first branch below
  // tests for.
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
      // Covers errors the JSON library throws when a member has the wrong type, such as a number
      // for "units" in a tap.
      reply = {{"ok", false}, {"error", e.what()}};
    }
    reply["cmd"] = cmd["cmd"];
  }
  // The id is copied for failed commands too, so a caller can match an error to its request. Only
  // input that is not a JSON object gets a reply without one.
  if (cmd.is_object() && cmd.contains("id")) reply["id"] = cmd["id"];
  return reply;
}

// Handle has already made sure that "cmd" is a string.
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
    // Only sets the flag. The reply is still written, and Run stops before it reads another line.
    quit_ = true;
    return {{"ok", true}};
  }
  Fail("unknown command \"" + name + "\"");
}

// Shared end of the commands that run frames. With `n` of 0 no frame runs and the reply just
// reports the current frame, time and scene. The quit tests come before each frame, so after a
// quit request a command still answers but runs no more frames here.
json Driver::Frames(long n) {
  // A quit signal (SIGTERM) ends a long step at once; the reply says how far it got.
  for (long i = 0; i < n && !engine_.quitRequested() && !QuitRequested(); ++i) runFrame_();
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
    frames = static_cast<long>(WholeNumber(cmd["frames"], 0, kMaxStepFrames, "\"frames\""));
  } else if (cmd.contains("seconds")) {
    const double seconds = FiniteNumber(cmd["seconds"], 0, kMaxStepFrames / 60.0, "\"seconds\"");
    // Rounds up to whole frames: 0.51 s is 30.6 frames and runs 31. The small subtraction keeps a
    // product that lands a hair above a whole number from adding a frame, so 0.5 s gives 30, and 0
    // s still gives 0.
    frames = static_cast<long>(std::ceil(seconds * 60.0 - 1e-6));
  }
  return Frames(frames);
}

json Driver::Tap(const json& cmd) {
  std::string error;
  const std::string units = cmd.value("units", "");
  auto p = ResolvePoint(Member(cmd, "x"), Member(cmd, "y"), units, error);
  if (!p) Fail(error);
  QueueTapAt(*p);
  // Two frames, one for the press and one for the release that QueueTapAt queues.
  json reply = Frames(2);
  // Reports the point in window pixels, also when the command gave fractions of the screen.
  reply["point"] = {p->x, p->y};
  return reply;
}

json Driver::KeyPress(const json& cmd) {
  const json& n = Member(cmd, "name");
  // A name that is not a string maps to Key::None and so gets the same error as an unknown key.
  const eng::Key key = n.is_string() ? eng::KeyFromName(n.get<std::string>()) : eng::Key::None;
  if (key == eng::Key::None) Fail("unknown key");
  eng::Input::QueueKey(key, true);
  // The press gets a frame of its own before the release is queued, so the game sees the key held
  // for one frame. The command runs two frames in all.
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
  // Exactly one pointer is set, which tells FindButton the field to compare. "name" wins when both
  // are given.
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
  // The JSON type picks the LoadScene overload: a string loads by name, an integer by build
  // position. The range check comes before the cast to int, so a huge position is refused and
  // cannot wrap to a valid one. A position written as 1.0 is a float and is refused.
  const json& scene = Member(cmd, "scene");
  bool ok = false;
  if (scene.is_string())
    ok = engine_.LoadScene(scene.get<std::string>());
  else if (scene.is_number_integer())
    ok = engine_.LoadScene(static_cast<int>(
        WholeNumber(scene, 0, std::numeric_limits<int>::max(), "a build position")));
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
  // A type that is not a string becomes empty text and falls through to the error in the last
  // branch.
  const std::string t = type.is_string() ? type.get<std::string>() : "";
  bool saved = false;
  if (t == "int") {
    const auto v = WholeNumber(value, std::numeric_limits<int>::min(),
                               std::numeric_limits<int>::max(), "an int value");
    saved = eng::Prefs::SetInt(k, static_cast<int>(v));
  } else if (t == "float") {
    // The limits are those of float, because converting a double outside them is undefined. 1e39
    // is refused here.
    const double v = FiniteNumber(value, -std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::max(), "a float value");
    saved = eng::Prefs::SetFloat(k, static_cast<float>(v));
  } else if (t == "string") {
    if (!value.is_string()) Fail("a string value must be a string");
    saved = eng::Prefs::SetString(k, value.get<std::string>());
  } else {
    Fail("\"type\" must be \"int\", \"float\" or \"string\"");
  }
  if (!saved) Fail("the preference store did not save the value");
  return {{"ok", true}};
}

namespace {

/// Reads one line of at most `cap` characters; a longer one is read to its end and discarded,
/// and `tooLong` set. False at the end of input (or when a signal interrupted the read).
bool ReadLine(std::istream& in, std::string& line, std::size_t cap, bool& tooLong) {
  line.clear();
  tooLong = false;
  bool any = false;
  for (int c; (c = in.get()) != std::char_traits<char>::eof();) {
    any = true;
    if (c == '\n') return true;
    // Characters past the cap are still consumed, so the next read starts at the next command and
    // not in the middle of this one.
    if (line.size() < cap)
      line.push_back(static_cast<char>(c));
    else
      tooLong = true;
  }
  // A last line without a newline still counts if it holds any characters. An empty line ended by
  // a newline has already returned true above.
  return any && !line.empty();
}

}  // namespace

// The quit tests stand before ReadLine because reading blocks: after a quit no further line is
// waited for or consumed.
void Driver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  bool tooLong = false;
  while (!quit_ && !engine_.quitRequested() && !QuitRequested() &&
         ReadLine(in, line, kMaxLineBytes, tooLong)) {
    // Blank lines get no reply, so a caller must not wait for one. The carriage return is in the
    // set so that a blank line ending in CR LF counts as blank.
    if (!tooLong && line.find_first_not_of(" \t\r") == std::string::npos) continue;
    const json reply = tooLong
                           ? json{{"ok", false}, {"error", "a command line may be at most 1 MB"}}
                           : Handle(line);
    // Compact output keeps a reply on one line, which the protocol relies on. Invalid UTF-8 in a
    // string is replaced, where the default handler would throw, and the flush lets a caller on a
    // pipe read the reply before it sends the next command.
    out << reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'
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
  // Read after the frame, so it shows the advert's state once its events have been handled.
  reply["ads"] = AdsState();
  return reply;
}

}  // namespace app
