// The cost table's two calibration points, replayed as the sequences of
// service calls the programs make: a plain level-1 pass of the game and the
// front end's unanswered one-key question.
#include <gtest/gtest.h>

#include "datafiles/sprite_file.h"
#include "tests/support/test_support.h"

namespace vextron {
namespace {

using testing::HeadlessSession;
using testing::TempWorkDir;

// One pass at level 1 with kinds 1, 2 and 6 flying, no shot, keyboard control.
void ReplayLevelOnePass(Runtime& rt, const SpriteSet& sprites, int pass) {
  Graphics& g = rt.graphics();
  Keyboard& keys = rt.keyboard();
  rt.random().Random();  // the pass's turn roll
  // The thermometer: erased and drawn again at heat 0.
  g.DrawLine(301, 147, 301, 147, 0);
  g.DrawLine(302, 147, 302, 147, 0);
  g.DrawLine(301, 147, 301, 147, 2);
  g.DrawLine(302, 147, 302, 147, 2);
  // Kinds 1 and 2 (no random step part), kind 6 (two step draws): fire roll, drawing.
  rt.random().Random();
  g.PutSprite(60 + 2 * pass, 100 + 2 * pass, sprites[kKind1Sprite], SpriteAction::Copy);
  rt.random().Random();
  g.PutSprite(120 + 3 * pass, 100 - 3 * pass, sprites[kKind2Sprite], SpriteAction::Copy);
  rt.random().Random();
  rt.random().Random();
  rt.random().Random();
  g.PutSprite(5 + pass, 10, sprites[kKind6Sprite], SpriteAction::Copy);
  // Ship control: three polls, the ship's two placements, the fire poll.
  for (int key : {kTrapLeft, kTrapRight, kTrapDown, kTrapF9}) {
    keys.SetKeyTrap(key, TrapState::On);
    keys.SetKeyTrap(key, TrapState::Held);
  }
  g.PutSprite(140, 167, sprites[kShipBlankSprite], SpriteAction::Copy);
  g.PutSprite(140, 167, sprites[kShipSprite], SpriteAction::Copy);
}

TEST(Calibration, APlainLevelOnePassTakesTwentyToThirtyFiveMilliseconds) {
  TempWorkDir dir;
  ASSERT_TRUE(dir.Exists("VEXTRON.DAT")) << "the build makes the sprite file";
  HeadlessSession session;
  Runtime& rt = *session.runtime;
  SpriteSet sprites;
  LoadSpriteFile(rt.files(), sprites);
  rt.screen().SetScreenMode(1, 0);
  for (int key : {kTrapF9, kTrapLeft, kTrapRight, kTrapDown}) {
    rt.keyboard().TrapKey(key, [] {});
    rt.keyboard().SetKeyTrap(key, TrapState::Held);
  }
  const int64_t start = session.now();
  constexpr int kPasses = 10;
  for (int pass = 0; pass < kPasses; ++pass) ReplayLevelOnePass(rt, sprites, pass);
  const double perPass = static_cast<double>(session.now() - start) / kPasses;
  RecordProperty("micros_per_pass", static_cast<int>(perPass));
  EXPECT_GE(perPass, 20'000);
  EXPECT_LE(perPass, 35'000);
}

TEST(Calibration, TheFrontEndsUnansweredQuestionTimesOutAfterEightToFifteenSeconds) {
  HeadlessSession session;
  Runtime& rt = *session.runtime;
  rt.screen().SetScreenMode(0, 1);
  rt.screen().SetKeyLineShown(false);
  const int64_t start = session.now();
  for (int poll = 0; poll < 19000; ++poll) {
    ASSERT_EQ(rt.keyboard().ReadKey(), "");
    rt.screen().LocateText(12, 30);
    rt.screen().PrintText({"_"}, PrintEnd::Stay);
  }
  const double seconds = static_cast<double>(session.now() - start) / 1e6;
  RecordProperty("timeout_millis", static_cast<int>(seconds * 1000));
  EXPECT_GE(seconds, 8.0);
  EXPECT_LE(seconds, 15.0);
}

}  // namespace
}  // namespace vextron
