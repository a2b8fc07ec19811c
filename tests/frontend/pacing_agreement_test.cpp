// The front end as each host paces it: the visible headless platform (every
// step looked at), the hidden one (paced only when input is due, as the fuzz
// targets run) and the window's pacing (bursts, the idle lead, keys at their
// real arrival). Each scenario must come out the same on all three.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/frontend/frontend_session.h"
#include "tests/support/every_pacing.h"

namespace vextron {
namespace {

using testing::FrontEndSession;
using testing::Stage;

// How long the first question waits unanswered, on the reference platform.
int64_t FirstQuestionTimeOut() {
  FrontEndSession f;
  f.ToPrompt();
  const int64_t start = f.now();
  EXPECT_EQ(f.Dispatch(Stage::PromptScreen), Stage::TitleEntry);
  return f.now() - start;
}

class FrontEndPacing : public ::testing::TestWithParam<HeadlessPacing> {};

struct Answered {
  Stage next{};
  std::string answer;
  int64_t endedAt = 0;
  bool operator==(const Answered&) const = default;
};

TEST_P(FrontEndPacing, AKeyJustBeforeAQuestionsTimeOutAnswersIt) {
  const int64_t timeOut = FirstQuestionTimeOut();
  // 10 ms before, and within the last poll (which takes it, yet times out).
  for (const int64_t before : {int64_t{10'000}, int64_t{700}}) {
    SCOPED_TRACE(before);
    auto run = [&](HeadlessPacing pacing) {
      FrontEndSession f(pacing);
      f.ToPrompt();
      f.session.platform.TypeAt(f.now() + timeOut - before, "Y");
      f.session.platform.QuitAt(f.now() + 5 * timeOut);  // a question that never times out
      Answered answered;
      answered.next = f.Dispatch(Stage::PromptScreen);
      answered.answer = f.state().prompts[0].answerText;
      answered.endedAt = f.now();
      return answered;
    };
    const Answered reference = run(HeadlessPacing::Visible);
    EXPECT_EQ(reference.answer, "Y");
    EXPECT_EQ(run(GetParam()), reference);
  }
}

TEST_P(FrontEndPacing, AnUnansweredQuestionTimesOutAtTheSamePoll) {
  FrontEndSession f(GetParam());
  f.ToPrompt();
  const int64_t start = f.now();
  // A question that never timed out would wait for ever.
  f.session.platform.QuitAt(start + 60'000'000);
  EXPECT_EQ(f.Dispatch(Stage::PromptScreen), Stage::TitleEntry);
  EXPECT_EQ(f.now() - start, FirstQuestionTimeOut());
  EXPECT_EQ(f.state().timeOut, 1);
}

TEST_P(FrontEndPacing, APlayersWholeSessionComesOutTheSame) {
  struct Outcome {
    std::string chained;
    std::string settings;
    int64_t endedAt = 0;
    bool operator==(const Outcome&) const = default;
  };
  auto run = [](HeadlessPacing pacing) {
    FrontEndSession f(pacing);
    testing::TypeAPlayersSession(f.session.platform);
    const ProgramOutcome outcome = f.session.Run([&](Runtime&) { f.frontEnd.Run(); });
    return Outcome{std::filesystem::path(outcome.chainPath).filename().string(), f.Settings(),
                   f.now()};
  };
  const Outcome reference = run(HeadlessPacing::Visible);
  EXPECT_EQ(reference.chained, os::ProgramFileName("VTR"));
  EXPECT_EQ(run(GetParam()), reference);
}

TEST_P(FrontEndPacing, TwentyAnswersKeepEmulatedTimeOnRealTime) {
  // Five rounds of four answers, each round ending in the level question's
  // time-out and the title again. Keys come at real times a player would
  // type them, 300 ms apart.
  struct Seen {
    std::vector<int64_t> roundEnds;  // emulated
    std::vector<std::string> answers;
    bool operator==(const Seen&) const = default;
  };
  auto run = [](HeadlessPacing pacing, int64_t* drift, int64_t* moved) {
    FrontEndSession f(pacing);
    f.ToPrompt();
    HeadlessPlatform& platform = f.session.platform;
    Runtime& rt = f.runtime();
    const int64_t offset = rt.clock().PlatformOffset();
    const int64_t emulatedStart = f.now();
    const int64_t realStart = platform.now();
    platform.QuitAt(realStart + 300'000'000);  // a question that never times out
    Seen seen;
    for (int round = 0; round < 5; ++round) {
      const std::string_view keys = "YNK\r";
      for (size_t i = 0; i < keys.size(); ++i) {
        platform.TypeAt(f.now() + 300'000 * static_cast<int64_t>(i + 1), keys.substr(i, 1));
      }
      EXPECT_EQ(f.Dispatch(Stage::PromptScreen), Stage::TitleEntry);
      seen.roundEnds.push_back(f.now());
      for (int q = 0; q < 3; ++q) seen.answers.push_back(f.state().prompts[q].answerText);
      EXPECT_EQ(f.Dispatch(Stage::TitleEntry), Stage::TitleAnimation);
      platform.TypeAt(f.now() + 500'000, " ");
      EXPECT_EQ(f.Dispatch(Stage::TitleAnimation), Stage::PromptScreen);
      *moved = std::max(*moved, std::abs(rt.clock().PlatformOffset() - offset));
    }
    const int64_t emulated = f.now() - emulatedStart;
    const int64_t real = platform.now() - realStart;
    *drift = emulated - real;
    EXPECT_GT(real, 5 * 8'000'000);
    return seen;
  };
  int64_t drift = 0;
  int64_t moved = 0;
  const Seen reference = run(HeadlessPacing::Visible, &drift, &moved);
  drift = 0;
  const Seen seen = run(GetParam(), &drift, &moved);
  EXPECT_EQ(seen, reference);
  RecordProperty("drift_micros", static_cast<int>(drift));
  RecordProperty("mapping_moved_micros", static_cast<int>(moved));
  // Within 1 % over the whole session (at most the idle lead ahead at its
  // end), and no key moved the mapping. The hidden platform's clock moves
  // only when input is due, so it has no real time to keep to.
  if (GetParam() != HeadlessPacing::Hidden) {
    EXPECT_LE(std::abs(drift) * 100, reference.roundEnds.back() - reference.roundEnds.front());
    EXPECT_LE(std::abs(drift), 100'000);
  }
  EXPECT_LE(moved, 2'000);
}

VEXTRON_ON_EVERY_PACING(FrontEndPacing);

}  // namespace
}  // namespace vextron
