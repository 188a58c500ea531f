// Loading animator controllers from JSON (the format is described at AnimatorController::FromJson).

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

using nlohmann::json;

// Thrown inside the parser only, and turned into the error text at its edge.
struct BadController {
  std::string what;
};

// Reads a key that must be there. A missing key, or a j that is not an object, throws
// BadController with the place named by where; a value of the wrong type throws the JSON library's
// own exception. FromJson catches both.
template <class T>
T Require(const json& j, const char* key, const char* where) {
  if (!j.contains(key)) throw BadController{std::string(where) + ": missing \"" + key + "\""};
  return j.at(key).get<T>();
}

// The fallback covers an absent key only. A key that is present but null still goes through get,
// which throws for strings, numbers and bools.
template <class T>
T Optional(const json& j, const char* key, T fallback) {
  return j.contains(key) ? j.at(key).get<T>() : fallback;
}

// Names match exactly, including case, and an unknown one ends the whole load. The three lookups
// below follow the same rule.
AnimParamType ParamType(const std::string& s) {
  if (s == "bool") return AnimParamType::Bool;
  if (s == "int") return AnimParamType::Int;
  if (s == "float") return AnimParamType::Float;
  if (s == "trigger") return AnimParamType::Trigger;
  throw BadController{"unknown parameter type \"" + s + "\""};
}

AnimProperty Property(const std::string& s) {
  if (s == "position") return AnimProperty::Position;
  if (s == "rotation") return AnimProperty::Rotation;
  if (s == "scale") return AnimProperty::Scale;
  if (s == "alpha") return AnimProperty::Alpha;
  if (s == "active") return AnimProperty::Active;
  throw BadController{"unknown track property \"" + s + "\""};
}

AnimInterp Interp(const std::string& s) {
  if (s == "linear") return AnimInterp::Linear;
  if (s == "smooth") return AnimInterp::Smooth;
  if (s == "step") return AnimInterp::Step;
  throw BadController{"unknown interpolation \"" + s + "\""};
}

AnimCondOp Op(const std::string& s) {
  if (s == "true" || s == "if") return AnimCondOp::IfTrue;
  if (s == "false" || s == "ifNot") return AnimCondOp::IfFalse;
  if (s == "equals") return AnimCondOp::Equals;
  if (s == "notEqual") return AnimCondOp::NotEqual;
  if (s == "greater") return AnimCondOp::Greater;
  if (s == "less") return AnimCondOp::Less;
  throw BadController{"unknown condition \"" + s + "\""};
}

AnimKey Key(const json& j) {
  AnimKey k;
  k.time = Require<float>(j, "t", "key");
  // at() throws the library's exception when "v" is missing, so that error text differs from the
  // one Require gives.
  const json& v = j.at("v");
  if (v.is_number() || v.is_boolean()) {
    // The key does not know its track's property, so a scalar fills x alone. On a scale track, 2
    // becomes (2, 0, 0), not a uniform scale.
    k.value = Vec3(v.is_boolean() ? (v.get<bool>() ? 1.0f : 0.0f) : v.get<float>(), 0, 0);
  } else if (v.is_array() && v.size() == 3) {
    k.value = Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
  } else {
    throw BadController{"key \"v\" must be a number or three numbers"};
  }
  return k;
}

AnimClip Clip(const json& j) {
  AnimClip clip(Optional<float>(j, "duration", 1.0f), Optional<bool>(j, "loop", true));
  // Rejects zero and negative lengths here, before CompileClip would quietly raise them to a tiny
  // positive one.
  if (clip.duration <= 0) throw BadController{"a clip needs a positive duration"};
  // Optional returns a copy of the array, and the range loop keeps that copy alive until it ends.
  for (const json& t : Optional<json>(j, "tracks", json::array())) {
    std::vector<AnimKey> keys;
    for (const json& k : Require<json>(t, "keys", "track")) keys.push_back(Key(k));
    AnimProperty property = Property(Require<std::string>(t, "property", "track"));
    // Active tracks default to step because in-between values make no sense for a switch. Alpha
    // defaults to smooth here, unlike AnimClip::Alpha, which defaults to linear.
    AnimInterp interp = Interp(
        Optional<std::string>(t, "interp", property == AnimProperty::Active ? "step" : "smooth"));
    // Keys may stand in any order in the JSON, since Track sorts them. Without a path the track
    // drives the animator's own object.
    clip.Track(Optional<std::string>(t, "path", ""), property, std::move(keys), interp);
  }
  return clip;
}

void States(const json& root, AnimatorController& c) {
  for (const json& s : Require<json>(root, "states", "controller")) {
    std::string name = Require<std::string>(s, "name", "state");
    // Points into the controller's state vector, so it is good only until the next state is added;
    // it is set and used within one pass of the loop.
    AnimState* state;
    // With "variants" present, the state's own duration, loop and tracks are not read; each take
    // brings its own.
    if (s.contains("variants")) {
      std::vector<AnimClip> variants;
      for (const json& v : s.at("variants")) variants.push_back(Clip(v));
      state = &c.AddVariantState(name, Require<std::string>(s, "variantParameter", "state"),
                                 std::move(variants));
    } else {
      state = &c.AddState(name, Clip(s));
    }
    state->speed = Optional<float>(s, "speed", 1.0f);
  }
}

void Transitions(const json& root, AnimatorController& c) {
  for (const json& t : Optional<json>(root, "transitions", json::array())) {
    std::string from = Optional<std::string>(t, "from", "");
    // Both spellings of any state end up as the empty name that Compile recognises.
    if (from == "*") from.clear();
    AnimTransition& tr = c.AddTransition(from, Require<std::string>(t, "to", "transition"));
    tr.Duration(Optional<float>(t, "duration", 0.1f));
    // Set only when present, so that Compile can tell a transition with neither condition nor exit
    // time and give it one.
    if (t.contains("exitTime")) tr.ExitTime(t.at("exitTime").get<float>());
    tr.AllowSelf(Optional<bool>(t, "canTransitionToSelf", false));
    for (const json& cond : Optional<json>(t, "conditions", json::array()))
      tr.conditions.push_back({Require<std::string>(cond, "parameter", "condition"),
                               Op(Optional<std::string>(cond, "op", "true")),
                               Optional<float>(cond, "value", 0.0f), -1});
  }
}

// Builds the controller section by section. Names are resolved only by the Compile at the end, so
// a condition or transition may mention anything declared elsewhere in the document.
std::shared_ptr<AnimatorController> Parse(const json& root) {
  auto c = std::make_shared<AnimatorController>(Optional<std::string>(root, "name", ""));
  for (const json& p : Optional<json>(root, "parameters", json::array())) {
    AnimParamType type = ParamType(Require<std::string>(p, "type", "parameter"));
    float value = 0;
    // Every default is stored as a float: true becomes 1, the integer 3 becomes 3, and an absent
    // one stays 0.
    if (p.contains("default"))
      value = p.at("default").is_boolean() ? (p.at("default").get<bool>() ? 1.0f : 0.0f)
                                           : p.at("default").get<float>();
    c->AddParameter(Require<std::string>(p, "name", "parameter"), type, value);
  }
  States(root, *c);
  if (root.contains("defaultState")) c->SetDefaultState(root.at("defaultState").get<std::string>());
  Transitions(root, *c);
  // Require only proves that "states" exists; an empty array gets this far and is refused here.
  if (c->states().empty()) throw BadController{"a controller needs at least one state"};
  // Compiling now brings warnings about unknown names out at load time, and they do not fail the
  // load. Later queries find the work done unless the controller is changed.
  c->Compile();
  return c;
}

}  // namespace

// Syntax errors, wrong value types and the parser's own complaints all end as one logged message
// and a null result. On success error is left untouched, so callers should test the pointer, not
// the string.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(std::string_view text,
                                                                 std::string* error) {
  std::string problem;
  try {
    return Parse(json::parse(text));
  } catch (const BadController& e) {
    problem = e.what;
  } catch (const json::exception& e) {
    problem = e.what();
  }
  Log::Error("animator controller not loaded: {}", problem);
  if (error) *error = problem;
  return nullptr;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& path,
                                                                 std::string* error) {
  // Binary mode hands the bytes to the parser as they are, without newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("animator controller file '{}' cannot be read", path);
    if (error) *error = "cannot read " + path;
    return nullptr;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  // The temporary string lives until the call returns, which is as long as the string_view needs
  // it. An empty file yields an empty string, which fails as a syntax error.
  return FromJson(buffer.str(), error);
}

}  // namespace eng
