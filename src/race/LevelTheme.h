#pragma once
// The look of a level: platform palette, sky and fog, the floating scenery beside the route, the
// colour of its button on the level map and the race music. Colours are "#rrggbb" text.

#include <string>
#include <vector>

namespace race {

struct LevelTheme {
  std::string name = "meadow";
  std::vector<std::string> path{"#b5e655", "#8fd14f"};  // alternating tile tops
  std::string side = "#7a5230";                         // tile sides, podium base
  std::string step = "#ef476f";                         // steps to jump
  std::string accent = "#3fbf5f";                       // decor, spring pads, island tops
  std::string water = "#1b98e0";                        // the sea far below (lava, soda, ...)
  std::string skyTop = "#3a86ff";
  std::string skyHorizon = "#bde0fe";
  std::string fog = "#cfe8ff";
  float fogStart = 45;              // world units from the camera where the fog begins
  float fogEnd = 170;               // and where it hides everything
  std::string scenery = "islands";  // islands, palms, iceShards, embers, balloons
  std::string mapColor = "#5cc85a";
  std::string music = "race1";  // the race track the sound manager plays
};

}  // namespace race
