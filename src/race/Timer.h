#pragma once
// Timer: how long the user takes for a level, counted in physics steps of game time while the
// race runs (active and not paused), shown as "mm:ss" — up in a normal race, down during a timed
// bonus race.

#include <climits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng::ui {
class Text;
}

namespace BaseGame {

class Timer : public eng::ComponentT<Timer> {
 public:
  static inline eng::Ref<Timer> Instance;
  /// Seconds counted so far; 1 at app start, 0 whenever a timer is created.
  static inline float timeSpend = 1;
  /// Puts the class-wide fields back to their start values (a fresh run; test set-up).
  static void ResetState();

  eng::Ref<eng::ui::Text> _timerTxt;
  int totalseconds = 0;  // the count-down of a layout that sets none
  int ts = 0;            // the count-down's start, in seconds
  int _newTime = 0;      // the value last shown, in seconds
  bool timerActive = false;

  void OnCreate() override;
  void OnStart() override;
  void OnFixedStep() override;
  void StartTimer();
  void StopTimer();
  /// The time counted, in whole seconds (halves to even).
  static int TimeSpent();
  /// The text last shown ("" before the first count).
  static const std::string& Text();
  /// Where a count-down starts: the current layout's bonus seconds, else `totalseconds`.
  int CountdownSeconds() const;

 private:
  void Show(int seconds);

  // The shown text changes once a second but is asked for every physics step; a window's steps
  // run cache-cold, and formatting it again each time costs more than the copy.
  int formattedSeconds_ = INT_MIN;
  std::string formatted_;
};

}  // namespace BaseGame
