// A game on a headless runtime with its state set up by hand: the tables of a
// level, small solid sprites whose pixels are easy to count, and a record of
// what the speaker let be heard.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "game/game.h"
#include "services/costs.h"
#include "tests/support/test_support.h"

namespace vextron::action_test {

// A w x h sprite whose every pixel has the value `colour`.
inline SpriteArray SolidSprite(int width, int height, int colour) {
  const int rowBytes = (2 * width + 7) / 8;
  const uint8_t byte = static_cast<uint8_t>(colour * 0x55);
  SpriteArray sprite = {static_cast<int16_t>(2 * width), static_cast<int16_t>(height)};
  sprite.resize(2 + (height * rowBytes + 1) / 2, static_cast<int16_t>(byte | byte << 8));
  return sprite;
}

struct SpriteSize {
  int width, height, colour;
};

// Targets 16 x 10 in colour 1 (firing: colour 2), their blanks larger so that
// they cover them, the ship 12 x 5 in colour 3.
inline const SpriteSize kTestSprites[kSpriteArrayCount + 1] = {
    {0, 0, 0},   {20, 14, 0},                                         // blank medium
    {18, 12, 0},                                                      // blank small
    {24, 16, 0},                                                      // blank large
    {16, 10, 1}, {16, 10, 2},                                         // kind 1, firing
    {16, 10, 1}, {16, 10, 2},                                         // kind 2, firing
    {16, 10, 1}, {16, 10, 1}, {16, 10, 1}, {16, 10, 1}, {16, 10, 1},  // kinds 3..7
    {12, 5, 3},                                                       // ship
    {12, 5, 0},                                                       // ship blank
    {8, 6, 1},   {8, 6, 2},   {8, 6, 1},   {8, 6, 2},                 // arrival pieces
    {10, 4, 3},                                                       // bonus A
    {12, 6, 2},                                                       // bonus B
};

// What the speaker sounded: the times at which the captured signal changed sign.
class HeardSound {
 public:
  // The last sample sounded at emulated time `endMicros`.
  HeardSound(const std::vector<float>& samples, int rate, double endMicros) {
    const double sampleMicros = 1e6 / rate;
    const double firstMicros = endMicros - samples.size() * sampleMicros;
    // Below this the signal is the speaker's dying tail, not a half-wave.
    constexpr float kFloor = 1e-5f;
    // A pause this long separates two sounds.
    const size_t gap = static_cast<size_t>(12000 / sampleMicros);
    int sign = 0;
    size_t quiet = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      const float v = samples[i];
      if (v > -kFloor && v < kFloor) {
        if (++quiet > gap) sign = 0;
        continue;
      }
      quiet = 0;
      const int now = v > 0 ? 1 : -1;
      if (now != sign) edges_.push_back(firstMicros + i * sampleMicros);
      sign = now;
    }
  }

  // The frequency of the sound between two emulated times, from its half-waves.
  double FrequencyBetween(double from, double to) const {
    std::vector<double> inside;
    for (double e : edges_) {
      if (e >= from && e < to) inside.push_back(e);
    }
    if (inside.size() < 3) return 0;
    return (inside.size() - 1) * 1e6 / (2 * (inside.back() - inside.front()));
  }

  // How long something sounded in all, counting half-waves up to 12 ms long.
  double SoundingMicros() const {
    double total = 0;
    for (size_t i = 1; i < edges_.size(); ++i) {
      const double half = edges_[i] - edges_[i - 1];
      if (half < 12000) total += half;
    }
    return total;
  }

  // The frequency of the i-th of a series of back-to-back tones, each
  // `length` long, that began after `from`.
  double ToneFrequency(double from, int i, double length = kTickMicros) const {
    const double begin = OnsetAfter(from) + i * length;
    return FrequencyBetween(begin + 0.1 * length, begin + 0.9 * length);
  }

  // When the first sound after `from` began.
  double OnsetAfter(double from) const {
    for (double e : edges_) {
      if (e >= from) return e;
    }
    return from;
  }

 private:
  std::vector<double> edges_;
};

class ActionTest : public ::testing::Test {
 protected:
  ActionTest() {
    rt.screen().SetScreenMode(1, 0);
    rt.keyboard().SetKeyLine(false);  // row 25 is the game's
    for (int i = 1; i <= kSpriteArrayCount; ++i) {
      const SpriteSize& size = kTestSprites[i];
      s.sprites[i] = SolidSprite(size.width, size.height, size.colour);
    }
    s.soundOn = 0;
    s.shipX = 140;
    s.shipsLeft = 3;
    s.energy = 999;
    LoadLevel(1);
  }

  // The tables of a level, as the level start reads them; every kind away.
  void LoadLevel(int level) {
    s.level = level;
    game.ReadKindTable();
    game.ReadKillPoints();
    game.ReadBounds();
    game.ReadRaiderDelays();
    game.ReadLevelRows();
    for (int k = 1; k <= 7; ++k) {
      s.targetActive[k] = 0;
      s.targetDir[k] = 3;
    }
  }

  // A kind on the playfield at (x, y).
  void Place(int kind, int x, int y) {
    s.targetActive[kind] = 1;
    s.targetX[kind] = x;
    s.targetY[kind] = y;
  }

  // What placing one of the test sprites `times` times costs.
  static int64_t PlacementMicros(SpriteIndex sprite, int times = 1) {
    const SpriteSize& size = kTestSprites[sprite];
    return times * (costs::kPutSpriteBase + costs::kPutSpritePerPixel * size.width * size.height);
  }
  static int64_t WaitMicros(int counts) { return counts * costs::kWaitCount; }
  // A vertical line of `pixels` pixels.
  static int64_t LineMicros(int pixels) {
    return costs::kDrawLineBase + costs::kDrawLinePerPixel * pixels;
  }

  int64_t Elapsed(const std::function<void()>& body) {
    const int64_t start = rt.clock().Now();
    body();
    return rt.clock().Now() - start;
  }

  // Lets time run on until the speaker has nothing left, then listens.
  HeardSound Heard() {
    rt.clock().SpendUntil(rt.speaker().QueueEndMicros() + 20000);
    return HeardSound(session.platform.samples(), HeadlessPlatform::kSampleRate,
                      static_cast<double>(rt.clock().Now()));
  }

  // Pixels of a colour in the rectangle from (x, y), w x h.
  int Count(int x, int y, int w, int h, int colour) const {
    int count = 0;
    for (int row = y; row < y + h; ++row) {
      for (int col = x; col < x + w; ++col) count += rt.screen().Pixel(col, row) == colour;
    }
    return count;
  }

  testing::HeadlessSession session;
  Runtime& rt = *session.runtime;
  Game game{rt};
  GameState& s = game.state();
};

}  // namespace vextron::action_test
