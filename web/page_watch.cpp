#include "web/page_watch.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/game.h"
#include "host/game_claim.h"
#include "host/host_comforts.h"
#include "host/program_host.h"
#include "host/replay/replay_feed.h"
#include "host/replay/replay_folder.h"
#include "host/replay/replay_source.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

// In the page's memory, not under the player's folder: nothing here is written back.
constexpr const char* kWatchFolder = "/tmp/vextron-watch";

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ScoreAndLevel(int score, int level) {
  return "score " + std::to_string(score) + " at level " + std::to_string(level);
}

// What the page says of a replay played to its end.
std::string Verdict(const ReplayClaim& claim, int score, int level, bool ended, bool matched) {
  if (claim.filesInexact) {
    return "The replay cannot vouch for its score: a file the game read was not kept as it read "
           "it.";
  }
  const std::string who = claim.playerName.empty() ? "" : claim.playerName + ", ";
  if (matched) return "The replay gave what it claims: " + who + ScoreAndLevel(score, level) + ".";
  return "The replay did not give what it claims: it claims " + who +
         ScoreAndLevel(claim.score, claim.level) + ", and gave " + ScoreAndLevel(score, level) +
         (ended == claim.ended ? "" : ", ending elsewhere") + ".";
}

// The game runs in the scratch folder; at the end, whatever happens, the
// page is back in its own folder and the scratch folder is gone.
class InScratchFolder {
 public:
  InScratchFolder() : previous_(fs::current_path()) { fs::current_path(kWatchFolder); }
  ~InScratchFolder() {
    std::error_code error;
    fs::current_path(previous_, error);
    fs::remove_all(kWatchFolder, error);
  }
  InScratchFolder(const InScratchFolder&) = delete;
  InScratchFolder& operator=(const InScratchFolder&) = delete;

 private:
  fs::path previous_;
};

}  // namespace

WatchOutcome WatchReplay(WebPlatform& platform, const std::string& path, const std::string& name,
                         const std::string& spriteFile) {
  WatchOutcome outcome;
  Replay replay;
  try {
    replay = ReadReplayFile(path);
    RequireSpriteFile(replay, name, ReadWhole(spriteFile));
    std::error_code error;
    fs::remove_all(kWatchFolder, error);
    fs::create_directories(kWatchFolder);
    LayOutFiles(replay, kWatchFolder);
    fs::copy_file(spriteFile, fs::path(kWatchFolder) / "VEXTRON.DAT",
                  fs::copy_options::overwrite_existing);
  } catch (const std::exception& refused) {
    outcome.message = std::string("This replay cannot be played: ") + refused.what() + ".";
    return outcome;
  }
  const ReplayClaim claim = replay.claim;
  int score = 0, level = 0;
  bool ended = false;
  {
    const InScratchFolder here;
    ReplaySource source(std::move(replay));
    ReplayFeed feed(source, PlaybackEndMicros(claim));
    Runtime runtime(platform, std::nullopt, {.feed = &feed});
    HostComforts comforts(runtime);
    Game game(runtime);
    // The game's hand-back at its end is not followed: the page goes back where it was.
    const ProgramOutcome ran = RunProgram(runtime, "VTR", [&](Runtime&) { game.Run(); });
    score = game.state().score;
    level = game.state().level;
    ended = !feed.ranOut() && ran.errorMessage.empty();
  }
  outcome.played = true;
  // As vextron verify: a replay whose files were not kept as read cannot vouch for its game.
  outcome.matched = GivesClaim(score, level, ended, claim) && !claim.filesInexact;
  outcome.message = Verdict(claim, score, level, ended, outcome.matched);
  return outcome;
}

std::string LastReplay(const std::string& replayFolder) {
  std::string last;
  for (const ListedReplay& listed : ListReplays(replayFolder)) {
    if (listed.claim) last = (fs::path(replayFolder) / listed.fileName).string();
  }
  return last;
}

}  // namespace vextron
