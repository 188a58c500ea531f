#include "race/Timer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "race/GameManager.h"
#include "race/Level.h"
#include "race/TimerText.h"

namespace BaseGame {
namespace {
std::string& ShownText() {
  static std::string text;
  return text;
}
}  // namespace

void Timer::OnCreate() {
  timeSpend = 0;
  ShownText().clear();
}

void Timer::OnStart() {
  Instance = this;
  _timerTxt = GetComponent<eng::ui::Text>();
  StartTimer();
}

void Timer::StartTimer() {
  ts = CountdownSeconds();
  timerActive = true;
}

int Timer::CountdownSeconds() const {
  // Each bonus layout brings its own count-down; the scene's value is the fallback.
  const race::Level* level = GameManager::currentLevel.Get();
  return level && level->bonusSeconds > 0 ? level->bonusSeconds : totalseconds;
}

void Timer::StopTimer() { timerActive = false; }

void Timer::Show(int seconds) {
  _newTime = seconds;
  if (seconds != formattedSeconds_) {
    formatted_ = race::FormatMinutesSeconds(seconds);
    formattedSeconds_ = seconds;
  }
  ShownText() = formatted_;
  if (_timerTxt) _timerTxt->SetText(ShownText());
}

void Timer::OnFixedStep() {
  // Only a running race counts: the time on the fail and try-again pages after a lost race is
  // not race time.
  if (!timerActive || GameManager::isPause || !GameManager::gameActive) return;
  timeSpend += eng::Time::deltaTime();
  const int s = race::RoundHalfEven(timeSpend);
  if (GameManager::isBonusLevel) {
    Show(ts - s);
    if (_newTime <= 0) {
      timerActive = false;
      eng::Log::Info("timer Finished successfully..");
      // A timed race whose time is up is over; the race controller ends it.
      if (GameManager* gm = GameManager::Instance.Get()) gm->BonusTimeUp();
    }
  } else {
    Show(s);
  }
}

int Timer::TimeSpent() {
  eng::Log::Info("TimeSpent {}", timeSpend);
  return race::RoundHalfEven(timeSpend);
}

const std::string& Timer::Text() { return ShownText(); }

void Timer::ResetState() {
  Instance.Reset();
  timeSpend = 1;
  ShownText().clear();
}

}  // namespace BaseGame
