#pragma once
// PoseBlend: what rendering needs to show physics-moved objects smoothly. Steps come at 50 Hz
// and frames at 60 Hz, so drawing the simulated pose leaves one frame in six without movement;
// instead each body (and the root it hangs from) is drawn between its poses after the last two
// steps, by how far the clock has run into the next step. The simulation never sees the blend.

#include <cstdint>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {

class Rigidbody;

class PoseBlend {
 public:
  /// A step moving an object further than this is taken as a jump, drawn without blending.
  static constexpr float kJumpDistance = 1.5f;

  /// Before the frame's steps: objects moved since the last step (by frame code, a scene
  /// build, a start call) are drawn from their new pose, never blended from the old one.
  void BeforeSteps();
  /// After a step: records the pose of every body and of the root each body hangs from.
  template <class ForEachBody>
  void AfterStep(ForEachBody&& forEachBody) {
    ++step_;
    forEachBody([this](Rigidbody& body) { Record(body); });
    DropUnrecorded();
  }
  /// The next step starts blending `t` and everything below it afresh (after a teleport).
  void Snap(const Transform& t);

  /// How to move `t`'s simulated world pose to where it is drawn, given `blend` in [0, 1] (the
  /// share of a step the clock has run past the last one). Identity for objects physics does
  /// not move, and for those moved since the last step.
  Mat4 Correction(const Transform& t, float blend) const;

  std::size_t trackedCount() const { return entries_.size(); }

 private:
  struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    bool operator==(const Pose&) const = default;
  };
  struct Entry {
    Ref<Transform> transform;
    Pose previous, current;
    std::uint64_t step = 0;  // the step that last recorded it
    bool snap = false;
  };
  static Pose PoseOf(const Transform& t) { return {t.position(), t.rotation()}; }
  void Record(Rigidbody& body);
  void RecordTransform(Transform& t);
  void DropUnrecorded();
  const Entry* Find(const Transform& t) const;

  std::unordered_map<const Transform*, Entry> entries_;
  std::uint64_t step_ = 0;
};

}  // namespace eng
