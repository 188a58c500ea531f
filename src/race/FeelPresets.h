#pragma once
// The race's small touch effects: knock-out stars, landing dust, the spring trail, the coin pop
// and the gentle confetti of a finish off the podium. Short-lived and light, so they never hide
// the route.

#include "engine/particles/ParticleSettings.h"

namespace race::FeelPresets {

/// A quick ring of stars bursting from a knocked-out runner.
eng::ParticleSettings KnockOutStars();
/// A low ring of dust pushed out along the ground by a landing.
eng::ParticleSettings LandingDust();
/// A stream of fading sparks left behind a runner that a spring throws (emitted while playing).
eng::ParticleSettings SpringTrail();
/// One golden ring swelling and fading where a coin was.
eng::ParticleSettings CoinPop();
/// A few slow paper pieces: a finish off the podium.
eng::ParticleSettings GentleConfetti();

}  // namespace race::FeelPresets
