#pragma once
// The recipes behind GameClips: each synthesises one sound as float samples at kSampleRate.
// Effects are mono; music is stereo interleaved.

#include <vector>

namespace clip_recipes {

std::vector<float> Jump();
std::vector<float> DoubleJump();
std::vector<float> Coin();
std::vector<float> Reappear();
std::vector<float> Barrel();
std::vector<float> Spike();
std::vector<float> Laser();
std::vector<float> FinishWhoosh();
std::vector<float> ButtonClick();

std::vector<float> RaceMusic();
std::vector<float> FailMusic();
std::vector<float> CompleteMusic();

}  // namespace clip_recipes
