/*
 * Plays a replay through the real game in a scratch folder and reports how it came out. The
 * replay's files are laid out there, the folder becomes the current one, and the feed supplies the
 * inputs until the game stops or the feed runs out. The result is then read from the game's state,
 * the score file, the screen and the sound.
 */
#include "host/game_playback.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "game/game.h"
#include "host/host_comforts.h"
#include "host/program_host.h"
#include "host/replay/replay_feed.h"
#include "host/replay/replay_source.h"
#include "host/replay/sha256.h"

namespace vextron {
namespace {

namespace fs = std::filesystem;

// The current folder belongs to the whole process, so two playbacks must not run side by side in
// one. Entering throws on failure; going back ignores errors, since a destructor must not throw.
class CurrentFolder {
 public:
  explicit CurrentFolder(const fs::path& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~CurrentFolder() {
    std::error_code error;
    fs::current_path(previous_, error);
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  fs::path previous_;
};

// Nothing means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Points into `replay`, so it is good only as long as the replay's files are unchanged.
const ReplayFileContents* FileOf(const Replay& replay, std::string_view name) {
  for (const ReplayFileContents& file : replay.files) {
    if (file.name == name) return &file;
  }
  return nullptr;
}

}  // namespace

// The size goes in first, so pictures of 2x8 and 4x4 pixels in one colour differ. Each pixel gives
// its low three bytes, high to low: 0x00FF8000 adds FF 80 00, and the top byte is ignored.
std::string PictureDigest(const Frame& frame) {
  std::string bytes;
  bytes.reserve(frame.pixels.size() * 3 + 8);
  bytes += std::to_string(frame.width) + "x" + std::to_string(frame.height);
  for (uint32_t pixel : frame.pixels) {
    bytes += static_cast<char>(pixel >> 16);
    bytes += static_cast<char>(pixel >> 8);
    bytes += static_cast<char>(pixel);
  }
  return HexOf(Sha256Of(bytes));
}

bool MatchesClaim(const PlaybackResult& result, const ReplayClaim& claim) {
  return GivesClaim(result.score, result.level, result.ended, claim);
}

PlaybackResult PlayBack(const Replay& replay, const fs::path& scratch,
                        const PlaybackOptions& options) {
  HeadlessPlatform platform(options.pacing);
  return PlayBackOn(platform, replay, scratch, options);
}

PlaybackResult PlayBackOn(HeadlessPlatform& platform, const Replay& replay, const fs::path& scratch,
                          const PlaybackOptions& options) {
  fs::create_directories(scratch);
  LayOutFiles(replay, scratch);
  if (!options.spriteFile.empty()) {
    // Done before the current folder changes, so a relative sprite path still holds. It replaces
    // any such file the replay brought.
    fs::copy_file(options.spriteFile, scratch / "VEXTRON.DAT",
                  fs::copy_options::overwrite_existing);
  }
  const CurrentFolder here(scratch);
  platform.SetProgramDirectory(options.programDirectory);
  ReplaySource source(replay);
  // A recording of 60'000'000 microseconds that ended by itself is fed to 70'000'000, otherwise to
  // 60'000'000.
  ReplayFeed feed(source, PlaybackEndMicros(replay.claim));

  PlaybackResult result;
  Runtime runtime(platform, std::nullopt, {.feed = &feed});
  HostComforts comforts(runtime);
  Game game(runtime);
  const ProgramOutcome outcome = RunProgram(runtime, "VTR", [&](Runtime&) { game.Run(); });
  const GameState& state = game.state();
  result.score = state.score;
  result.level = state.level;
  result.shipsLeft = state.shipsLeft;
  result.energy = state.energy;
  result.endMicros = runtime.clock().Now();
  result.ended = !feed.ranOut() && outcome.errorMessage.empty();
  // An error outranks the feed running out, so a run with both is reported as the error.
  if (!outcome.errorMessage.empty()) {
    result.ending = "error: " + outcome.errorMessage;
  } else if (feed.ranOut()) {
    result.ending = "still playing where the recording stops";
  } else if (!outcome.chainPath.empty()) {
    result.ending = "handed back";
  } else {
    result.ending = "ended";
  }
  if (!state.scoreFileName.empty()) {
    const std::optional<std::string> now = ReadWhole(scratch / state.scoreFileName);
    const ReplayFileContents* before = FileOf(replay, state.scoreFileName);
    // Reported only if the replay had no such file or its bytes differ, so an unchanged score file
    // does not count as written.
    if (now && (!before || before->bytes != *now)) {
      result.scoreFileName = state.scoreFileName;
      result.scoreFileBytes = *now;
    }
  }
  // The digest below is taken from this frame, so it has to be drawn first.
  runtime.screen().RenderFrame(result.lastPicture);
  result.pictureDigest = PictureDigest(result.lastPicture);
  result.samples = platform.samples();
  result.soundEndMicros = runtime.speaker().SoundEndMicros();
  return result;
}

}  // namespace vextron
