#pragma once
// An animator controller: parameters, named states playing procedural clips (keyframed local
// position / rotation / scale, alpha and on/off of the object's child parts) and the transitions
// between them. Built in code or loaded from JSON; shared, read-only, by every animator using it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Transform.h"

namespace eng {

enum class AnimParamType : std::uint8_t { Bool, Int, Float, Trigger };

struct AnimParam {
  std::string name;
  AnimParamType type = AnimParamType::Bool;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

/// What a track drives on its part. Rotations are local Euler degrees (Z, then X, then Y) and
/// interpolate per component, so keys may turn past 360 (flips, spins).
enum class AnimProperty : std::uint8_t { Position, Rotation, Scale, Alpha, Active };

enum class AnimInterp : std::uint8_t {
  Linear,
  Smooth,  ///< eases in and out of every key
  Step,    ///< holds each key until the next
};

struct AnimKey {
  float time = 0;  // seconds from the clip start
  Vec3 value{0};   // alpha and on/off use x (on: x >= 0.5)
};

struct AnimTrack {
  std::string path;  // child path from the animator's object ("Hips/Torso"); "" is the object
  AnimProperty property = AnimProperty::Position;
  AnimInterp interp = AnimInterp::Smooth;
  std::vector<AnimKey> keys;  // sorted by time
  int channel = -1;           // set by AnimatorController::Compile

  /// The track's value at `time` seconds (clamped to its first and last keys).
  Vec3 Sample(float time) const;
};

/// A procedural animation of `duration` seconds; looping clips wrap, others hold their end.
struct AnimClip {
  float duration = 1;
  bool loop = true;
  std::vector<AnimTrack> tracks;

  AnimClip() = default;
  AnimClip(float seconds, bool looping) : duration(seconds), loop(looping) {}

  /// Any track; keys are sorted by time.
  AnimClip& Track(std::string path, AnimProperty property, std::vector<AnimKey> keys,
                  AnimInterp interp);
  AnimClip& Position(std::string path, std::vector<AnimKey> keys,
                     AnimInterp interp = AnimInterp::Smooth);
  AnimClip& Rotation(std::string path, std::vector<AnimKey> keys,
                     AnimInterp interp = AnimInterp::Smooth);
  AnimClip& Scale(std::string path, std::vector<AnimKey> keys,
                  AnimInterp interp = AnimInterp::Smooth);
  /// Keys of (time, alpha) on the part's AlphaTarget component.
  AnimClip& Alpha(std::string path, std::vector<std::pair<float, float>> keys,
                  AnimInterp interp = AnimInterp::Linear);
  /// Keys of (time, on) switching the part on and off.
  AnimClip& Active(std::string path, std::vector<std::pair<float, bool>> keys);
};

struct AnimState {
  std::string name;
  AnimClip clip;
  float speed = 1;
  /// Optional: an int parameter that picks `variants[value - 1]` (clamped) on entering the
  /// state, so one state name covers several takes (the double-jump flips).
  std::string variantParameter;
  std::vector<AnimClip> variants;
  int variantParamIndex = -1;  // set by Compile

  /// The clip for a variant parameter value.
  const AnimClip& ClipFor(int variantValue) const;
};

enum class AnimCondOp : std::uint8_t {
  IfTrue,    ///< bool is true, or trigger is set (the trigger is used up by the transition)
  IfFalse,   ///< bool is false
  Equals,    ///< int == threshold
  NotEqual,  ///< int != threshold
  Greater,   ///< int or float > threshold
  Less,      ///< int or float < threshold
};

struct AnimCondition {
  std::string parameter;
  AnimCondOp op = AnimCondOp::IfTrue;
  float threshold = 0;
  int paramIndex = -1;  // set by Compile; -1 never holds
};

struct AnimTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;                // normalized time of the source state
  float duration = 0.1f;             // seconds of blending
  bool canTransitionToSelf = false;  // any-state transitions only
  int fromIndex = -1, toIndex = -1;  // set by Compile

  AnimTransition& When(std::string parameter);  ///< bool true or trigger set
  AnimTransition& WhenNot(std::string parameter);
  AnimTransition& WhenEquals(std::string parameter, int value);
  AnimTransition& WhenNotEqual(std::string parameter, int value);
  AnimTransition& WhenGreater(std::string parameter, float value);
  AnimTransition& WhenLess(std::string parameter, float value);
  AnimTransition& ExitTime(float normalized);
  AnimTransition& Duration(float seconds);
  AnimTransition& AllowSelf(bool allow = true);
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  AnimParam& AddParameter(std::string name, AnimParamType type, float defaultValue = 0);
  AnimParam& AddBool(std::string name, bool defaultValue = false);
  AnimParam& AddInt(std::string name, int defaultValue = 0);
  AnimParam& AddFloat(std::string name, float defaultValue = 0);
  AnimParam& AddTrigger(std::string name);

  // The references returned below stay valid until the next Add of the same kind.

  /// Adds a state; the first one added is the default state unless SetDefaultState says else.
  AnimState& AddState(std::string name, AnimClip clip);
  /// A state whose clip is picked from `variants` by an int parameter when it is entered.
  AnimState& AddVariantState(std::string name, std::string variantParameter,
                             std::vector<AnimClip> variants);
  void SetDefaultState(std::string name);

  /// Transitions are tried in the order added: any-state ones first, then the current state's.
  AnimTransition& AddTransition(std::string from, std::string to);
  AnimTransition& AddAnyStateTransition(std::string to);

  /// Parses a controller; null and `error` set on failure. Format:
  ///   { "name": "Toggle", "defaultState": "Off",
  ///     "parameters": [ {"name": "isOn", "type": "bool", "default": false} ],
  ///     "states": [ {"name": "On", "duration": 0.2, "loop": false, "speed": 1,
  ///                  "tracks": [ {"path": "Knob", "property": "position", "interp": "smooth",
  ///                               "keys": [ {"t": 0, "v": [-40, 0, 0]}, {"t": 0.2, "v": [40, 0,
  ///                               0]} ]} ],
  ///                  "variantParameter": "", "variants": [ {"duration": .., "loop": .., "tracks":
  ///                  [..]} ] } ],
  ///     "transitions": [ {"from": "Off", "to": "On", "duration": 0.1, "exitTime": 0.9,
  ///                       "canTransitionToSelf": false,
  ///                       "conditions": [ {"parameter": "isOn", "op": "true", "value": 0} ]} ] }
  /// "from" "*" or absent is any state. Types: bool, int, float, trigger. Properties: position,
  /// rotation, scale, alpha, active. Interp: linear, smooth, step. Ops: true, false, equals,
  /// notEqual, greater, less. Scalar keys may give "v" as a number.
  static std::shared_ptr<AnimatorController> FromJson(std::string_view json,
                                                      std::string* error = nullptr);
  static std::shared_ptr<AnimatorController> LoadFile(const std::string& path,
                                                      std::string* error = nullptr);

  /// One distinct (part path, property) that some track drives; animators bind each once.
  struct Channel {
    std::string path;
    AnimProperty property;
  };

  /// Resolves names to indices and gathers the channels; runs by itself on first use and again
  /// after any change. Unknown states or parameters are logged once and never match.
  void Compile() const;

  int ParameterIndex(std::string_view name) const;
  int StateIndex(std::string_view name) const;
  int defaultState() const;
  const std::vector<AnimParam>& parameters() const { return params_; }
  const std::vector<AnimState>& states() const { return states_; }
  const std::vector<AnimTransition>& transitions() const;
  const std::vector<Channel>& channels() const;

 private:
  void CompileClip(AnimClip& clip) const;

  std::string name_;
  std::vector<AnimParam> params_;
  mutable std::vector<AnimState> states_;  // track channels are filled in by Compile
  mutable std::vector<AnimTransition> transitions_;
  mutable std::vector<Channel> channels_;
  std::string defaultStateName_;
  mutable int defaultState_ = 0;
  mutable bool compiled_ = false;
};

}  // namespace eng
