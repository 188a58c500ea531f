/*
 * Builds animator controllers in code and resolves them for playback. The Add functions and
 * chained setters only store names and values; Compile later turns the names into indices and
 * gives every distinct part path and property one channel number. The accessors for transitions,
 * channels and the default state run Compile first, and it returns at once while compiled_ is set.
 * Adding to the controller clears that flag, but writing through a returned reference does not, so
 * finish a state or transition before the first such query. During playback, AnimTrack::Sample
 * turns sorted keys into a value and AnimState::ClipFor picks the take.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

// --- tracks and clips -------------------------------------------------------------------------

Vec3 AnimTrack::Sample(float time) const {
  // A track without keys samples as zero whatever its property. The check also keeps front() and
  // back() below off an empty vector.
  if (keys.empty()) return Vec3(0);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key later than time. The two clamps above leave time strictly inside the key
  // range, so next is neither begin() nor end() and next - 1 is valid. With keys at 0, 1 and 2 and
  // time 1, next is the key at 2 and a is the key at 1, so f starts at 0.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimKey& k) { return t < k.time; });
  const AnimKey& b = *next;
  const AnimKey& a = *(next - 1);
  float span = b.time - a.time;
  float f = span > 0 ? (time - a.time) / span : 1.0f;
  switch (interp) {
    case AnimInterp::Step:
      return a.value;
    case AnimInterp::Smooth:
      // Smoothstep has zero slope at both ends, so motion slows into and out of each key: f = 0.25
      // becomes about 0.156, while 0.5 stays 0.5.
      f = f * f * (3.0f - 2.0f * f);
      break;
    case AnimInterp::Linear:
      break;
  }
  return a.value * (1.0f - f) + b.value * f;
}

namespace {

AnimTrack MakeTrack(std::string path, AnimProperty property, std::vector<AnimKey> keys,
                    AnimInterp interp) {
  // Sample's binary search needs keys in time order. The stable sort keeps keys with equal times
  // in the order given, so two keys at one time make a jump from the first value to the second.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
  return AnimTrack{std::move(path), property, interp, std::move(keys), -1};
}

}  // namespace

// A clip does not know which controller holds it, so adding a track marks nothing for recompiling.
// The new track's channel stays -1 until CompileClip numbers it.
AnimClip& AnimClip::Track(std::string path, AnimProperty property, std::vector<AnimKey> keys,
                          AnimInterp interp) {
  tracks.push_back(MakeTrack(std::move(path), property, std::move(keys), interp));
  return *this;
}

AnimClip& AnimClip::Position(std::string path, std::vector<AnimKey> keys, AnimInterp interp) {
  tracks.push_back(MakeTrack(std::move(path), AnimProperty::Position, std::move(keys), interp));
  return *this;
}

AnimClip& AnimClip::Rotation(std::string path, std::vector<AnimKey> keys, AnimInterp interp) {
  tracks.push_back(MakeTrack(std::move(path), AnimProperty::Rotation, std::move(keys), interp));
  return *this;
}

AnimClip& AnimClip::Scale(std::string path, std::vector<AnimKey> keys, AnimInterp interp) {
  tracks.push_back(MakeTrack(std::move(path), AnimProperty::Scale, std::move(keys), interp));
  return *this;
}

AnimClip& AnimClip::Alpha(std::string path, std::vector<std::pair<float, float>> keys,
                          AnimInterp interp) {
  std::vector<AnimKey> k;
  // Alpha travels in x, so scalar tracks share the key type and Sample with the vector ones.
  for (auto& [t, a] : keys) k.push_back({t, Vec3(a, 0, 0)});
  tracks.push_back(MakeTrack(std::move(path), AnimProperty::Alpha, std::move(k), interp));
  return *this;
}

AnimClip& AnimClip::Active(std::string path, std::vector<std::pair<float, bool>> keys) {
  std::vector<AnimKey> k;
  // On and off become 1 and 0. The Step interpolation below keeps the value at exactly one of
  // them; a blend from 0 to 1 would cross the 0.5 threshold halfway between the keys.
  for (auto& [t, on] : keys) k.push_back({t, Vec3(on ? 1.0f : 0.0f, 0, 0)});
  tracks.push_back(
      MakeTrack(std::move(path), AnimProperty::Active, std::move(k), AnimInterp::Step));
  return *this;
}

const AnimClip& AnimState::ClipFor(int variantValue) const {
  // Besides choosing the plain clip, this guards the clamp below, whose upper bound would be less
  // than its lower bound for an empty list.
  if (variants.empty()) return clip;
  // Variant values count from 1. With three variants, 0 gives index 0, 2 gives index 1 and 7 gives
  // index 2.
  int i = std::clamp(variantValue, 1, static_cast<int>(variants.size())) - 1;
  return variants[static_cast<std::size_t>(i)];
}

// --- transitions ------------------------------------------------------------------------------

AnimTransition& AnimTransition::When(std::string parameter) {
  conditions.push_back({std::move(parameter), AnimCondOp::IfTrue, 0, -1});
  return *this;
}
AnimTransition& AnimTransition::WhenNot(std::string parameter) {
  conditions.push_back({std::move(parameter), AnimCondOp::IfFalse, 0, -1});
  return *this;
}
AnimTransition& AnimTransition::WhenEquals(std::string parameter, int value) {
  // The threshold is a float like the animator's parameter values, so whole numbers are exact up
  // to 16777216.
  conditions.push_back({std::move(parameter), AnimCondOp::Equals, static_cast<float>(value), -1});
  return *this;
}
AnimTransition& AnimTransition::WhenNotEqual(std::string parameter, int value) {
  conditions.push_back({std::move(parameter), AnimCondOp::NotEqual, static_cast<float>(value), -1});
  return *this;
}
AnimTransition& AnimTransition::WhenGreater(std::string parameter, float value) {
  conditions.push_back({std::move(parameter), AnimCondOp::Greater, value, -1});
  return *this;
}
AnimTransition& AnimTransition::WhenLess(std::string parameter, float value) {
  conditions.push_back({std::move(parameter), AnimCondOp::Less, value, -1});
  return *this;
}
AnimTransition& AnimTransition::ExitTime(float normalized) {
  hasExitTime = true;
  // Negative times become 0, but values above 1 are kept: 2.5 means two and a half clip lengths.
  exitTime = std::max(0.0f, normalized);
  return *this;
}
AnimTransition& AnimTransition::Duration(float seconds) {
  duration = std::max(0.0f, seconds);
  return *this;
}
AnimTransition& AnimTransition::AllowSelf(bool allow) {
  canTransitionToSelf = allow;
  return *this;
}

// --- controller -------------------------------------------------------------------------------

AnimParam& AnimatorController::AddParameter(std::string name, AnimParamType type,
                                            float defaultValue) {
  // Clearing the flag makes the next compiling accessor resolve all names again, since an earlier
  // unknown name may now exist.
  compiled_ = false;
  params_.push_back({std::move(name), type, defaultValue});
  return params_.back();
}
AnimParam& AnimatorController::AddBool(std::string name, bool defaultValue) {
  return AddParameter(std::move(name), AnimParamType::Bool, defaultValue ? 1.0f : 0.0f);
}
AnimParam& AnimatorController::AddInt(std::string name, int defaultValue) {
  return AddParameter(std::move(name), AnimParamType::Int, static_cast<float>(defaultValue));
}
AnimParam& AnimatorController::AddFloat(std::string name, float defaultValue) {
  return AddParameter(std::move(name), AnimParamType::Float, defaultValue);
}
AnimParam& AnimatorController::AddTrigger(std::string name) {
  return AddParameter(std::move(name), AnimParamType::Trigger, 0);
}

AnimState& AnimatorController::AddState(std::string name, AnimClip clip) {
  compiled_ = false;
  AnimState s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  states_.push_back(std::move(s));
  return states_.back();
}

AnimState& AnimatorController::AddVariantState(std::string name, std::string variantParameter,
                                               std::vector<AnimClip> variants) {
  // The first take is copied into the plain clip, so this must come before variants is moved from
  // below. An empty list leaves a default clip, which ClipFor then returns.
  AnimState& s = AddState(std::move(name), variants.empty() ? AnimClip{} : variants.front());
  s.variantParameter = std::move(variantParameter);
  s.variants = std::move(variants);
  return s;
}

void AnimatorController::SetDefaultState(std::string name) {
  // Only the name is stored, so the state itself may be added later, up to the next Compile.
  compiled_ = false;
  defaultStateName_ = std::move(name);
}

AnimTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  compiled_ = false;
  AnimTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions_.push_back(std::move(t));
  return transitions_.back();
}

AnimTransition& AnimatorController::AddAnyStateTransition(std::string to) {
  // An empty source name is the mark for any state.
  return AddTransition("", std::move(to));
}

// Exact, case-sensitive search that needs no Compile. Duplicate names are not rejected when added;
// the first one added wins. StateIndex works the same way.
int AnimatorController::ParameterIndex(std::string_view name) const {
  for (std::size_t i = 0; i < params_.size(); ++i)
    if (params_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::StateIndex(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::defaultState() const {
  Compile();
  return defaultState_;
}

const std::vector<AnimTransition>& AnimatorController::transitions() const {
  Compile();
  return transitions_;
}

// Despite the const, the first call after a change rewrites the mutable members. A reference
// obtained earlier then shows the new channel list, and old channel numbers may no longer fit it.
const std::vector<AnimatorController::Channel>& AnimatorController::channels() const {
  Compile();
  return channels_;
}

void AnimatorController::CompileClip(AnimClip& clip) const {
  // Keeps the clip length above zero, so time divided by it stays finite.
  if (clip.duration <= 0) clip.duration = 1e-3f;
  for (AnimTrack& track : clip.tracks) {
    // Tracks with the same path and property share a channel across all clips: rotation of "Hips"
    // in two states gets one number, its position another.
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) {
      return c.path == track.path && c.property == track.property;
    });
    if (it == channels_.end()) {
      channels_.push_back({track.path, track.property});
      // push_back may have moved the storage, so the iterator is taken anew before the index is
      // computed from it.
      it = channels_.end() - 1;
    }
    track.channel = static_cast<int>(it - channels_.begin());
  }
}

void AnimatorController::Compile() const {
  if (compiled_) return;
  compiled_ = true;
  channels_.clear();
  for (AnimState& s : states_) {
    // Compiled even when variants exist. For a state from AddVariantState this clip is a copy of
    // the first take, so it adds no channels of its own.
    CompileClip(s.clip);
    for (AnimClip& v : s.variants) CompileClip(v);
    s.variantParamIndex = s.variantParameter.empty() ? -1 : ParameterIndex(s.variantParameter);
    if (!s.variantParameter.empty() && s.variantParamIndex < 0)
      Log::Warning("animator controller '{}': state '{}' picks its take by unknown parameter '{}'",
                   name_, s.name, s.variantParameter);
  }
  // An unknown default name falls back to state 0 without a warning. The result is 0 even with no
  // states, so it does not prove that a state exists.
  defaultState_ = defaultStateName_.empty() ? 0 : std::max(0, StateIndex(defaultStateName_));
  for (AnimTransition& t : transitions_) {
    // -1 means any state but also results from an unknown name, so the check below looks at the
    // text of from to tell them apart.
    t.fromIndex = t.from.empty() ? -1 : StateIndex(t.from);
    t.toIndex = StateIndex(t.to);
    if (t.toIndex < 0 || (!t.from.empty() && t.fromIndex < 0))
      Log::Warning("animator controller '{}': transition '{}' -> '{}' names an unknown state",
                   name_, t.from.empty() ? "any" : t.from, t.to);
    if (t.conditions.empty() && !t.hasExitTime) {
      Log::Warning(
          "animator controller '{}': transition '{}' -> '{}' has no condition; it "
          "waits for the end of the state",
          name_, t.from.empty() ? "any" : t.from, t.to);
      // The exit time is written into the transition itself, so a later Compile does not warn
      // again, and it remains even if a condition is added afterwards.
      t.hasExitTime = true;
      t.exitTime = 1;
    }
    for (AnimCondition& c : t.conditions) {
      c.paramIndex = ParameterIndex(c.parameter);
      if (c.paramIndex < 0)
        Log::Warning("animator controller '{}': transition to '{}' tests unknown parameter '{}'",
                     name_, t.to, c.parameter);
    }
  }
}

}  // namespace eng
