// The size of a 10-minute game's replay, from synthetic play as the machine
// would take it: a pass every 20 to 35 ms, keys at about two a second in the
// keyboard mode, a stick read at every pass and at the clock ticks in the
// joystick modes, kept only where the reading changes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "host/replay/replay_recorder.h"
#include "services/machine_clock.h"

namespace vextron {
namespace {

constexpr int64_t kGameMicros = 600'000'000;

// A score file some games have written: names in the slots and in the
// levels' records, their scores in fixed fields.
std::string PlayedScoreFile() {
  std::mt19937 random(5);
  const char* names[] = {"ACE", "Jo Bloggs", "MAX", "zed", "Kim", "PAT", "Lee", "ROB", "Ann"};
  std::string file;
  char field[32];
  for (const char* name : names) {
    std::snprintf(field, sizeof field, "\"%-20s\"", name);
    file += field;
    for (int level = 1; level <= 6; ++level) {
      std::snprintf(field, sizeof field, "%6d",
                    level <= 3 ? static_cast<int>(random() % 20000) : 0);
      file += field;
    }
    file += "\r\n";
  }
  for (int level = 1; level <= 6; ++level) {
    std::snprintf(field, sizeof field, "\"%-20s\"%6d\r\n", names[random() % 9],
                  static_cast<int>(random() % 32000));
    file += field;
  }
  return file;
}

struct Game {
  ReplayRecorder recorder{nullptr};
  std::mt19937 random{24};
  int64_t now = 0;
  Game() {
    KeyModifiers locks;
    locks.numLock = true;
    recorder.OnStart(locks, Sha256Digest{}, "1.0.0", 1'800'000'000);
    recorder.OnFileRead("VEXTRONA.DAT",
                        "0\r\n1\r\n44\r\n1\r\n1\r\n1\r\n1\r\n1\r\n2\r\n\"ACE\"\r\n");
    recorder.OnFileRead("SCORES1.VEX", PlayedScoreFile());
    recorder.OnLocalTime(1'000, {5, 10, 22});
  }
  int64_t Pass() { return std::uniform_int_distribution<int64_t>(20'000, 35'000)(random); }
  size_t Finish() {
    ReplayClaim claim;
    claim.playerName = "ACE";
    claim.score = 12340;
    claim.level = 4;
    recorder.OnEnd(now, claim);
    return recorder.Snapshot().size();
  }
};

size_t KeyboardGame() {
  Game game;
  std::exponential_distribution<double> gap(2.0);  // two presses a second
  const Key keys[] = {Key::Left, Key::Left, Key::Right, Key::Right, Key::Down, Key::F9, Key::Space};
  int64_t nextPress = 0;
  while (game.now < kGameMicros) {
    game.now += game.Pass();
    if (game.now < nextPress) continue;
    nextPress = game.now + static_cast<int64_t>(gap(game.random) * 1e6);
    InputEvent press;
    press.key = keys[game.random() % std::size(keys)];
    press.mods.numLock = true;
    game.recorder.OnInput(game.now, press);
    if (press.key == Key::Space) {
      InputEvent text;
      text.type = InputEvent::Type::Text;
      text.text = " ";
      text.mods.numLock = true;
      game.recorder.OnInput(game.now, text);
    }
  }
  return game.Finish();
}

// A hand on a stick: it rests, travels to a new place over a few passes and
// holds there, its reading trembling by one now and then off the centre and
// the edges; the other axis drifts a little while it travels. The trigger
// goes down about once a second, for about a tenth of a second.
size_t JoystickGame(double travelsPerSecond, double tremble) {
  Game game;
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double x = 0.0, y = 0.0, from = 0.0, to = 0.0;
  int64_t travelStart = 0, travelEnd = 0, fireUntil = 0;
  int64_t nextTick = static_cast<int64_t>(kTickMicros);
  auto sample = [&](int64_t at) {
    JoystickSample stick;
    stick.present = true;
    stick.x = x;
    stick.y = y;
    stick.button1 = at < fireUntil;
    game.recorder.OnJoystick(at, 0, stick);
    game.recorder.OnJoystick(at, 1, JoystickSample{});
  };
  while (game.now < kGameMicros) {
    const int64_t pass = game.Pass();
    if (game.now >= travelEnd && unit(game.random) < travelsPerSecond * pass / 1e6) {
      from = x;
      const double r = unit(game.random);
      to = r < 0.3 ? 0.0 : r < 0.5 ? -1.0 : r < 0.7 ? 1.0 : unit(game.random) * 2 - 1;
      travelStart = game.now;
      travelEnd = game.now + 80'000 + static_cast<int64_t>(unit(game.random) * 120'000);
    }
    if (game.now < travelEnd) {
      const double t = static_cast<double>(game.now - travelStart) / (travelEnd - travelStart);
      x = from + (to - from) * (0.5 - 0.5 * std::cos(M_PI * t));
      if (unit(game.random) < 0.3) y = (unit(game.random) - 0.5) * 0.2;
    } else {
      x = to;
      y = 0.0;
      const bool restful = std::fabs(to) < 0.08 || std::fabs(to) >= 1.0;
      if (!restful && unit(game.random) < tremble) x = to + (unit(game.random) - 0.5) * 0.04;
    }
    if (unit(game.random) < 1.0 * pass / 1e6)
      fireUntil = game.now + 60'000 + game.random() % 80'000;
    // The trigger's read, the stick's read, and the ticks' latch reads.
    sample(game.now);
    game.now += 300;
    sample(game.now);
    game.now += pass - 300;
    while (nextTick <= game.now) {
      sample(nextTick);
      nextTick += static_cast<int64_t>(kTickMicros);
    }
  }
  return game.Finish();
}

TEST(ReplaySize, TenMinutesOfPlayTakeAFewKilobytes) {
  const size_t keyboard = KeyboardGame();
  // Momentum: the stick pushed to a side or let go, about twice a second.
  const size_t momentum = JoystickGame(2.0, 0.0);
  // Direct: the ship follows the stick, moved three times a second and held
  // anywhere between, trembling at one read in five.
  const size_t direct = JoystickGame(3.0, 0.2);
  std::printf("10-minute replays: keyboard %zu bytes, momentum %zu, direct %zu\n", keyboard,
              momentum, direct);
  EXPECT_LT(keyboard, 6u << 10);
  EXPECT_LT(momentum, 8u << 10);
  // A stick read 90 times a second changes its reading 8 times a second in
  // this play, a trembling hand in the direct mode 11 times.
  EXPECT_LT(direct, 10u << 10);
}

}  // namespace
}  // namespace vextron
