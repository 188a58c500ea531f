#pragma once
// Test components that write every lifecycle call they receive into a shared journal.

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace test {

using Journal = std::vector<std::string>;

class Recorder : public eng::ComponentT<Recorder> {
 public:
  Recorder() = default;
  Recorder(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

  void OnCreate() override { Note("created"); }
  void OnEnable() override { Note("enabled"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override { Note("update"); }
  void OnFixedStep() override { Note("step"); }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disabled"); }
  void OnDestroy() override { Note("destroyed"); }

  bool recordFrames = true;  // set false to keep update/step/late out of the journal

 private:
  void Note(const char* what) {
    std::string w = what;
    if (!recordFrames && (w == "update" || w == "step" || w == "late")) return;
    if (journal_) journal_->push_back(tag_ + ":" + w);
  }
  Journal* journal_ = nullptr;
  std::string tag_;
};

}  // namespace test
