#pragma once
// The recipes behind GameClips: each synthesises one sound as float samples. Effects are mono at
// eng::synth::kSampleRate; music is stereo interleaved at kMusicRate (plenty for a phone speaker,
// and a third less to synthesise and keep).

#include <cstddef>
#include <vector>

namespace clip_recipes {

constexpr int kMusicRate = 32000;

std::vector<float> Jump();
std::vector<float> DoubleJump();
std::vector<float> Coin();
std::vector<float> Reappear();
std::vector<float> Barrel();
std::vector<float> Spike();
std::vector<float> Laser();
std::vector<float> FinishWhoosh();
std::vector<float> ButtonClick();
std::vector<float> Spring();
std::vector<float> CountdownTick();
std::vector<float> CountdownGo();
std::vector<float> StarReveal();
std::vector<float> CoinChime();
std::vector<float> ChestOpen();
std::vector<float> KeyGet();
/// The last step of every effect: rumble filtered out, edges faded, loudness `rmsDb` under a
/// -1 dBFS ceiling.
std::vector<float> Finish(std::vector<float> buf, float rmsDb);

std::vector<float> RaceMusic();
std::vector<float> RaceMusic2();
std::vector<float> FailMusic();
std::vector<float> CompleteMusic();
/// Frames of each music loop, known without synthesising it.
std::size_t RaceMusicFrames();
std::size_t RaceMusic2Frames();
std::size_t FailMusicFrames();
std::size_t CompleteMusicFrames();

}  // namespace clip_recipes
