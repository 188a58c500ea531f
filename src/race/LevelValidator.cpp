/*
 * Tests levels by inspecting their layout and then racing them frame by frame with a simulated
 * player. ValidateLevel loads the scene, lists what CheckLayoutContract finds, plays the user's
 * race through PlayLoadedRace and, outside bonus levels, loads again for a race of the computer
 * runners alone. ComparePlayers instead repeats the race with different playing styles through
 * RaceWith and compares the outcomes. The race state lives in GameManager's statics and the level
 * number travels through a preference, so the preference is set before a scene load and a fresh
 * load comes before each race. Findings are gathered as text in `problems`.
 */
#include "race/LevelValidator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "progress/GameEnums.h"
#include "progress/PreferenceFlags.h"
#include "race/GameManager.h"
#include "race/GoodPlayer.h"
#include "race/Layers.h"
#include "race/Level.h"
#include "race/Player.h"
#include "race/RouteHandler.h"
#include "race/hazards/SpikeBall.h"

namespace race {
namespace {

using BaseGame::GameManager;

bool Has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// Visits an object before its children, whether or not it is active.
void Walk(const eng::GameObject& obj, const std::function<void(const eng::GameObject&)>& fn) {
  fn(obj);
  for (const auto& child : obj.children()) Walk(*child, fn);
}

const eng::Collider* ColliderOf(const eng::GameObject& obj) {
  return obj.GetComponent<eng::Collider>();
}

void CheckRoute(const Level& level, const eng::GameObject& layout, std::vector<std::string>& out) {
  const RouteHandler* below = layout.GetComponentInChildren<RouteHandler>(true);
  if (!below) {
    out.push_back("no RouteHandler below the layout");
    return;
  }
  // The level's own reference and the route found in the tree must be one object, or the checks
  // below would look at a different route from the one the level uses.
  if (level._route.Get() != below) out.push_back("Level._route is not the route below the layout");
  if (below->Count() < 3) out.push_back("a route needs at least three path objects");
  for (int i = 0; i < below->Count(); ++i) {
    const eng::Transform* po = below->pathObjects[i].Get();
    // Child 0 is the waypoint and child 1 the piece, so fewer than two children means one is
    // missing.
    if (!po || po->childCount() < 2) {
      out.push_back("path object " + std::to_string(i) + " lacks its waypoint or piece");
    }
  }
  if (level.endPodiums.size() < 3) out.push_back("fewer than three podiums");
  for (std::size_t i = 0; i < level.endPodiums.size(); ++i) {
    const eng::GameObject* p = level.endPodiums[i].Get();
    if (!p || p->transform().childCount() < 1) {
      out.push_back("podium " + std::to_string(i) + " has no standing spot");
    }
  }
  if (!level.endCamPos) out.push_back("no finish camera point");
  float lowest = 1e9f;
  for (int i = 0; i < below->Count(); ++i)
    if (const eng::Transform* w = below->Waypoint(i)) lowest = std::min(lowest, w->position().y);
  // The depth must lie at least 1 below the lowest waypoint: with that at -4, a depth of -5 passes
  // and -4 does not. If no waypoint was found, `lowest` is still 1e9 and this stays quiet, as the
  // missing parts are reported above.
  if (static_cast<float>(level.failTriggerDepth) > lowest - 1.0f) {
    out.push_back("the fail trigger depth " + std::to_string(level.failTriggerDepth) +
                  " is not below the route");
  }
}

// Hazards, ropes, ladders, coins and springs as the runners recognise them.
void CheckNames(const eng::GameObject& layout, std::vector<std::string>& out) {
  // Entries are counted by exact name, because "ropeTriggerExit" contains "ropeTrigger" and would
  // otherwise count as an entry too. The two ladder exits are told apart in the same way.
  int ropes = 0, ropeExits = 0, ladders = 0, ladderExits = 0, ladderExits2 = 0;
  Walk(layout, [&](const eng::GameObject& o) {
    const std::string& n = o.Name();
    const eng::Collider* c = ColliderOf(o);
    // Reports against the object being visited and carries on, so one object can yield several
    // problems.
    const auto need = [&](bool ok, const char* what) {
      if (!ok) out.push_back("'" + n + "' " + what);
    };
    if (n == "ropeTrigger") ++ropes;
    if (Has(n, "ropeTriggerExit")) ++ropeExits;
    if (n == "ladderTrigger") ++ladders;
    if (n == "ladderTriggerExit") ++ladderExits;
    if (n == "ladderTriggerExit2") ++ladderExits2;
    if (n == "ropeTrigger" || Has(n, "ropeTriggerExit") || Has(n, "ladderTrigger")) {
      need(c && c->isTrigger(), "must be a trigger volume");
    }
    if (o.CompareTag("coin"))
      need(c && c->isTrigger() && o.parent(), "must be a volume under a coin");
    // The opposite of the coin's rule: a spring's tag belongs on a collider that is not a trigger,
    // as on the pad BuildSpring makes.
    if (o.CompareTag("spring")) need(c && !c->isTrigger(), "must be solid");
    // Ends the visit to this object only. Objects without a collider, such as a bare mesh named
    // "Spike", are exempt from the hazard rules below.
    if (!c) return;
    if (Has(n, "Barrel") || Has(n, "Spike") || Has(n, "Laser") || Has(n, "spike ball")) {
      need(o.layer() == kDangerLayer, "must be on the danger layer");
    }
    // The search is case-sensitive, so "Spike" above does not cover "spike ball" and the name
    // needs its own test.
    if (Has(n, "spike ball")) {
      need(o.GetComponent<eng::Rigidbody>() && o.GetComponent<SpikeBall>(),
           "must roll: a body and a SpikeBall on the object with the collider");
    }
  });
  // Compares totals over the whole layout: two entries and one exit are reported, without saying
  // which rope lacks its exit.
  if (ropes != ropeExits) out.push_back("every rope needs one entry and one exit");
  if (ladders != ladderExits || ladders != ladderExits2) {
    out.push_back("every ladder needs an entry and two exits");
  }
}

void CheckTutorial(const eng::GameObject& layout, int level, std::vector<std::string>& out) {
  // Everything with "Help" in its name, gathered in one walk; the counts and rules below work on
  // this list.
  std::vector<const eng::GameObject*> help;
  Walk(layout, [&](const eng::GameObject& o) {
    if (Has(o.Name(), "Help")) help.push_back(&o);
  });
  const auto exact = [&](const char* name) {
    return std::count_if(help.begin(), help.end(),
                         [&](const eng::GameObject* o) { return o->Name() == name; });
  };
  const auto containing = [&](const char* part) {
    return std::count_if(help.begin(), help.end(),
                         [&](const eng::GameObject* o) { return Has(o->Name(), part); });
  };
  // Levels other than 1 and 2 must have no such object, and the remaining rules do not concern
  // them.
  if (level != 1 && level != 2) {
    if (!help.empty()) out.push_back("tutorial objects outside levels 1 and 2: " + help[0]->Name());
    return;
  }
  // The hiding of a finished tutorial switches off one object of each name.
  for (const char* name : {"HelpObj", "Help2Obj", "HelpTriggers"}) {
    if (exact(name) != 1) out.push_back(std::string("needs exactly one '") + name + "'");
  }
  if (level == 1) {
    if (exact("Help3Obj") != 1) out.push_back("needs exactly one 'Help3Obj'");
    for (const char* part : {"HelpTap2", "HelpDoubleTap2"})
      if (containing(part) < 1) out.push_back(std::string("needs a '") + part + "' volume");
  }
  if (level == 2 && containing("HelpsFinished") < 1)
    out.push_back("needs a 'HelpsFinished' volume");
  for (const eng::GameObject* o : help) {
    const std::string& n = o->Name();
    // "Help2Obj" does not contain "HelpObj", so it is tested separately on the next line.
    const bool block = Has(n, "HelpObj") && !Has(n, "Help3Obj");
    if ((block || Has(n, "Help2Obj")) && o->layer() != kStepLayer) {
      out.push_back("'" + n + "' must be a block on the path layer");
    }
    const bool volume = Has(n, "Help3Obj") || Has(n, "HelpTap2") || Has(n, "HelpDoubleTap2") ||
                        Has(n, "HelpsFinished");
    // An object named exactly "Help3Obj" may stand outside the group; other volumes may not.
    if (volume && o->Name() != "Help3Obj") {
      bool underGroup = false;
      // Climbs through all ancestors, so the group may be any number of levels up. The search
      // starts at the parent, leaving the object itself out.
      for (const eng::GameObject* p = o->parent(); p; p = p->parent())
        underGroup = underGroup || p->Name() == "HelpTriggers";
      if (!underGroup) out.push_back("'" + n + "' must lie under 'HelpTriggers'");
    }
  }
}

// A computer runner stops only at the end; the user's runner also stands after a knock-out, but
// its arrival ends the race (the controller leaves the racing state).
bool AtEnd(const Player& p) {
  // Points count from 0, so on a route of 12 path objects the last has currentPoint 11. A runner
  // still active there has not arrived yet.
  if (!p._rHandler || p.playerActive || p.currentPoint + 1 != p._rHandler->Count()) return false;
  return p.isAi || !GameManager::gameActive;
}

// `results` and `runners` run in parallel, index for index. `go` is the clock time at which the
// game became active, or -1 before that; `finishedAi` is the next place to hand to a computer
// runner.
struct RaceWatch {
  std::vector<RunnerResult> results;
  std::vector<const Player*> runners;
  double go = -1;
  int finishedAi = 0;
  bool userWasActive = true;
};

// Call once after each frame, with at least one runner in the watch. Index 0 is taken to be the
// user's runner.
void Note(RaceWatch& w, double now, int& knockOuts) {
  if (w.go < 0 && GameManager::gameActive) w.go = now;
  for (std::size_t i = 0; i < w.runners.size(); ++i) {
    const Player& p = *w.runners[i];
    RunnerResult& r = w.results[i];
    if (r.finished || !AtEnd(p)) continue;
    r.finished = true;
    // Times run from the go. The max keeps the -1 that stands for "not started" from adding a
    // second.
    r.finishTime = static_cast<float>(now - std::max(w.go, 0.0));
    // Places count from 0. Computer runners are numbered in the order they arrive, among
    // themselves, while the user's place comes from its rank.
    r.place = p.isAi ? w.finishedAi++ : p.rank;
  }
  const Player& user = *w.runners[0];
  // Counts the change from active to inactive and not the state, so a runner that lies down for 40
  // frames is one knock-out. An arrival at the end also turns the runner inactive and is left out.
  if (w.userWasActive && !user.playerActive && !w.results[0].finished && !AtEnd(user)) ++knockOuts;
  w.userWasActive = user.playerActive;
}

RaceWatch Watch(GameManager& gm) {
  RaceWatch w;
  std::vector<Player*> all;
  for (auto& ref : gm.allPlayers)
    if (ref) all.push_back(ref.Get());
  // A scene with an empty allPlayers still gets a watch, on the user's runner alone.
  if (all.empty() && gm._player) all.push_back(gm._player.Get());
  for (Player* p : all) {
    w.runners.push_back(p);
    RunnerResult r;
    r.name = p->gameObject().Name();
    r.isAi = p->isAi;
    w.results.push_back(r);
  }
  return w;
}

// The computer runners' own race: the user's runner sits it out, so nothing ends the race early
// (a user's win sends the others to the podium) and no tutorial panel freezes it.
void RaceComputers(eng::Engine& engine, GameManager& gm, const ValidatorSettings& s,
                   RaceReport& report) {
  if (gm._player) gm._player->gameObject().SetActive(false);
  RaceWatch w = Watch(gm);
  int ignored = 0;
  double now = 0;
  while (true) {
    engine.Frame(s.frame);
    now += s.frame;
    // A pause before the go is left alone; afterwards it is lifted after every frame.
    GameManager::isPause = GameManager::isPause && w.go < 0;  // no page stops them
    Note(w, now, ignored);
    // The user's runner counts as done, since it is switched off. The time limit below runs from
    // the go, so the countdown does not use it up.
    const bool all = std::all_of(w.results.begin(), w.results.end(),
                                 [](const RunnerResult& r) { return !r.isAi || r.finished; });
    if (all || (w.go >= 0 && now - w.go > s.aiTimeLimit)) break;
  }
  for (const RunnerResult& r : w.results) {
    if (!r.isAi) continue;
    report.runners.push_back(r);
    if (!r.finished) {
      report.problems.push_back(r.name + " did not reach the end within " +
                                std::to_string(static_cast<int>(s.aiTimeLimit)) + " s");
    }
  }
}

}  // namespace

// Needs the scene to be loaded, because the fail trigger is looked up in the scene and not in the
// layout. Without a Level nothing else can be checked, so that is then the only problem returned.
std::vector<std::string> CheckLayoutContract(const eng::GameObject& layout, int level) {
  std::vector<std::string> out;
  const Level* lv = layout.GetComponent<Level>();
  if (!lv) return {"the layout has no Level"};
  CheckRoute(*lv, layout, out);
  CheckNames(layout, out);
  CheckTutorial(layout, level, out);
  if (!eng::GameObject::Find("FailTrigger")) out.push_back("the scene has no 'FailTrigger'");
  return out;
}

std::string RaceReport::Summary() const {
  std::ostringstream s;
  s << "level " << level << (bonus ? " (bonus)" : "") << ": ";
  // Tested before userFinished, which is also true when the clock ended the race.
  if (endedOnClock) {
    s << "time up after " << std::round(userTime) << " s with " << coins << " coins";
  } else if (userFinished) {
    s << "you finished " << userPlace + 1
      << (userPlace == 0   ? "st"
          : userPlace == 1 ? "nd"
                           : "th")
      << " in " << std::round(userTime * 10) / 10 << " s";
  } else {
    s << "you did not finish";
  }
  s << ", " << taps << " taps, " << knockOuts << " knock-outs";
  for (const RunnerResult& r : runners) {
    if (!r.isAi) continue;
    s << "; " << r.name << " ";
    if (r.finished) {
      // Rounds to one decimal: 12.34 becomes 123.4, then 123, then 12.3.
      s << std::round(r.finishTime * 10) / 10 << " s";
    } else {
      s << "did not finish";
    }
  }
  for (const std::string& p : problems) s << "\n  - " << p;
  return s.str();
}

int LoadedLevelCount() {
  GameManager* gm = GameManager::Instance.Get();
  return gm ? static_cast<int>(gm->levelsList.size()) : 0;
}

RaceReport PlayLoadedRace(eng::Engine& engine, const ValidatorSettings& s) {
  RaceReport report;
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->_player || !GameManager::currentLevel) {
    report.problems.push_back("no race is loaded");
    return report;
  }
  report.level = gm->PlayedLevel();
  report.bonus = GameManager::currentLevel->isBonusLevel;
  RaceWatch w = Watch(*gm);
  GoodPlayer bot(s.player);
  double now = 0;
  const Player& user = *gm->_player;
  while (true) {
    // The player acts before the frame, so a tap is there for that frame to use, and Note then
    // reads the state the frame left behind.
    const GoodPlayer::Reason why = bot.Step(user, now);
    if (s.verbose && why != GoodPlayer::Reason::None) {
      eng::Log::Info("good player taps ({}) at {:.2f} s, point {}", GoodPlayer::ReasonName(why),
                     now - std::max(w.go, 0.0), user.currentPoint);
    }
    engine.Frame(s.frame);
    now += s.frame;
    Note(w, now, report.knockOuts);
    if (w.results[0].finished) break;
    // In a bonus race the game going inactive without an arrival means that time ran out. The
    // arrival test has to come first, as the user's arrival also needs the game to be inactive.
    if (report.bonus && w.go >= 0 && !GameManager::gameActive) {
      report.endedOnClock = true;
      break;
    }
    if (w.go >= 0 && now - w.go > s.userTimeLimit) {
      eng::Log::Info("good player gives up: point {} active {} idle {} grounded {} jumps {}",
                     user.currentPoint, user.playerActive, user.GetAnimBool("idle"),
                     user.isGrounded, user.jumps);
      break;
    }
    if (w.go < 0 && now > 30) break;  // the countdown never ended
  }
  report.taps = bot.taps();
  report.coins = GameManager::coinsCollected;
  // Running out the clock is the proper end of a bonus race, so it counts as finished, with place
  // 0 and the time since the go.
  report.userFinished = w.results[0].finished || report.endedOnClock;
  report.userPlace = report.endedOnClock ? 0 : w.results[0].place;
  report.userTime = report.endedOnClock ? static_cast<float>(now - w.go) : w.results[0].finishTime;
  if (report.bonus && w.results[0].finished) {
    report.problems.push_back(
        "the bonus race reached the podium in " +
        std::to_string(static_cast<int>(report.userTime)) +
        " s, before its count-down ran out: a route longer than the runner covers in the time "
        "keeps the clock its end");
  } else if (!report.userFinished) {
    report.problems.push_back("the good player did not reach the end within " +
                              std::to_string(static_cast<int>(s.userTimeLimit)) + " s (at point " +
                              std::to_string(user.currentPoint) + ")");
  } else if (!report.bonus && report.userPlace > 1) {
    // The place counts from 0, so this reports third or later; first and second are both accepted.
    report.problems.push_back("the good player finished " + std::to_string(report.userPlace + 1) +
                              "th");
  }
  return report;
}

RaceReport ValidateLevel(eng::Engine& engine, int level, const ValidatorSettings& s) {
  eng::Time::SetTimeScale(1);
  // Tells the scene which level to play, so it must be written before the load.
  eng::Prefs::SetInt(GameEnums::levelsCompleted, level);
  engine.LoadSceneNow("Game");
  GameManager* gm = GameManager::Instance.Get();
  std::vector<std::string> contract;
  if (gm && GameManager::currentLevel) {
    // The layout is inspected as loaded, before any frame of the race can move or switch off parts
    // of it.
    contract = CheckLayoutContract(GameManager::currentLevel->gameObject(), gm->PlayedLevel());
  }
  RaceReport report = PlayLoadedRace(engine, s);
  // Layout problems go ahead of those from the race, which they may explain.
  report.problems.insert(report.problems.begin(), contract.begin(), contract.end());
  if (gm && !report.bonus && !GameManager::currentLevel->isBonusLevel) {
    // a second race on a fresh scene for the computer runners
    const auto tutorial = {"help1", "help2", "help3", "helpsFinished"};
    // The flags are saved, set to true so the tutorials count as done in the second race, and put
    // back in the same order afterwards.
    std::vector<bool> kept;
    for (const char* flag : tutorial) kept.push_back(PreferenceFlags::GetFlag(flag));
    for (const char* flag : tutorial) PreferenceFlags::SetFlag(flag, true);
    eng::Time::SetTimeScale(1);
    eng::Prefs::SetInt(GameEnums::levelsCompleted, level);
    engine.LoadSceneNow("Game");
    if (GameManager* fresh = GameManager::Instance.Get()) RaceComputers(engine, *fresh, s, report);
    std::size_t i = 0;
    for (const char* flag : tutorial) PreferenceFlags::SetFlag(flag, kept[i++]);
  }
  eng::Time::SetTimeScale(1);
  return report;
}

namespace {

std::string Seconds(float t) {
  // A negative time is the mark for a race that was not finished.
  if (t < 0) return "did not finish";
  std::ostringstream s;
  s << std::round(t * 10) / 10 << " s";
  return s.str();
}

// One race of `level` from the tutorial flags as they are now, with `style`.
RaceReport RaceStyle(eng::Engine& engine, int level, ValidatorSettings s,
                     const GoodPlayer::Style& style, unsigned seed) {
  // `s` is this function's own copy, so the caller's settings keep their player style.
  s.player = style;
  return RaceWith(engine, level, s, seed);
}

}  // namespace

RaceReport RaceWith(eng::Engine& engine, int level, const ValidatorSettings& settings,
                    unsigned seed) {
  ValidatorSettings s = settings;
  s.verbose = false;
  // Seeding comes before the load, so random choices made while the scene is set up also follow
  // from the seed.
  eng::Random::Seed(seed);
  eng::Time::SetTimeScale(1);
  eng::Prefs::SetInt(GameEnums::levelsCompleted, level);
  engine.LoadSceneNow("Game");
  RaceReport r = PlayLoadedRace(engine, s);
  eng::Time::SetTimeScale(1);
  return r;
}

std::string PlayersReport::Summary() const {
  std::ostringstream s;
  // With no finished human race there is no mean, so -1 is passed and it reads "did not finish".
  s << "level " << level << (bonus ? " (bonus)" : "") << ": good " << Seconds(goodTime)
    << "; human wins " << humanWins << "/" << humanRaces << ", finished " << humanFinished << "/"
    << humanRaces << ", mean " << Seconds(humanFinished ? humanMeanTime : -1) << "; careless "
    << Seconds(carelessTime);
  if (bonus) s << "; coins good " << goodCoins << ", careless " << carelessCoins;
  for (const std::string& p : problems) s << "\n  - " << p;
  return s.str();
}

PlayersReport ComparePlayers(eng::Engine& engine, int level, const ValidatorSettings& settings,
                             int humanSeeds) {
  const auto tutorial = {"help1", "help2", "help3", "helpsFinished"};
  std::vector<bool> flags;
  for (const char* flag : tutorial) flags.push_back(PreferenceFlags::GetFlag(flag));
  // Puts back the flags found on entry. Called between races so that what one race changed does
  // not carry over to the next, and once more at the end for the caller.
  const auto restoreFlags = [&] {
    std::size_t i = 0;
    for (const char* flag : tutorial) PreferenceFlags::SetFlag(flag, flags[i++]);
  };
  PlayersReport out;
  out.level = level;
  const RaceReport good = RaceStyle(engine, level, settings, {}, 0);
  out.bonus = good.bonus;
  out.goodTime = good.userFinished ? good.userTime : -1;
  out.goodCoins = good.coins;
  if (!good.userFinished) out.problems.push_back("the good player did not finish");
  float total = 0;
  for (int seed = 1; seed <= humanSeeds; ++seed) {
    restoreFlags();
    GoodPlayer::Style human;
    human.reactionMin = 0;
    human.reactionMax = 0.15;
    // One seed drives both this player's style and the engine's random numbers, so the number in a
    // problem text is enough to repeat that race.
    human.seed = static_cast<unsigned>(seed);
    const RaceReport r = RaceStyle(engine, level, settings, human, static_cast<unsigned>(seed));
    ++out.humanRaces;
    if (!r.userFinished) {
      // back() needs a problem to be there: PlayLoadedRace adds one whenever the user did not
      // finish. The stuck race stays in humanRaces, so it counts against the wins but not in the
      // mean time.
      out.problems.push_back("the human player (seed " + std::to_string(seed) +
                             ") got stuck: " + r.problems.back());
      continue;
    }
    ++out.humanFinished;
    total += r.userTime;
    // First and second place both count as a win, and so does finishing a bonus race.
    if (r.bonus || r.userPlace <= 1) ++out.humanWins;
  }
  if (out.humanFinished) out.humanMeanTime = total / static_cast<float>(out.humanFinished);
  // Asks for four wins in five without dividing: of 10 races, 7 wins give 35 < 40 and are
  // reported, while 8 give 40 and pass. With no races it is 0 < 0, so nothing is reported.
  if (out.humanWins * 5 < out.humanRaces * 4) {
    out.problems.push_back("the human player won only " + std::to_string(out.humanWins) + " of " +
                           std::to_string(out.humanRaces) + " races");
  }
  restoreFlags();
  GoodPlayer::Style careless;
  careless.jumpsGaps = false;
  const RaceReport c = RaceStyle(engine, level, settings, careless, 0);
  out.carelessTime = c.userFinished ? c.userTime : -1;
  out.carelessCoins = c.coins;
  if (!c.userFinished) {
    out.problems.push_back("the careless player's race never ended: " + c.problems.back());
  } else if (out.bonus) {
    // Bonus races are meant to end on the clock, so coins are compared there instead of times.
    if (out.carelessCoins > out.goodCoins) {
      out.problems.push_back("the careless player picked up more coins than the good one");
    }
  } else if (out.goodTime >= 0 && out.carelessTime < out.goodTime) {
    // Reached only if the good player finished, since its time is -1 otherwise. Equal times are
    // accepted.
    out.problems.push_back("the careless player was faster than the good one");
  }
  restoreFlags();
  return out;
}

}  // namespace race
