// The golden replays of tests/golden, each played again, give exactly the
// outcome kept beside them: what `vextron verify` prints of it and the digest
// of its sound. Every build runs them (GCC, clang, the sanitizers, Windows
// under Wine, WebAssembly in node), so a build that computes the game any
// other way shows here.
#include "tests/support/golden_replays.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vextron {
namespace {

namespace fs = std::filesystem;

const fs::path kFolder = fs::path(VEXTRON_SOURCE_DIR) / "tests" / "golden";

class GoldenReplay : public ::testing::TestWithParam<fs::path> {};

TEST_P(GoldenReplay, GivesItsKeptOutcome) {
  const fs::path outcome = golden::OutcomeFileOf(GetParam());
  ASSERT_TRUE(fs::exists(outcome)) << outcome;
  EXPECT_EQ(golden::OutcomeOf(GetParam(), fs::path(VEXTRON_BINARY_DIR) / "VEXTRON.DAT"),
            golden::ReadText(outcome));
}

INSTANTIATE_TEST_SUITE_P(Kept, GoldenReplay, ::testing::ValuesIn(golden::GoldenReplays(kFolder)),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                           return info.param.stem().string();
                         });

// Each replay kept has its outcome: a replay added without one is not checked.
TEST(GoldenReplays, EveryOutcomeHasItsReplay) {
  std::vector<std::string> outcomes;
  for (const auto& entry : fs::directory_iterator(kFolder)) {
    if (entry.path().extension() != ".txt") continue;
    EXPECT_TRUE(fs::exists(fs::path(entry.path()).replace_extension(".vxr"))) << entry.path();
    outcomes.push_back(entry.path().stem().string());
  }
  EXPECT_EQ(outcomes.size(), golden::GoldenReplays(kFolder).size());
}

}  // namespace
}  // namespace vextron
