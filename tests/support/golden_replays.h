// The golden replays of tests/golden: each NAME.vxr beside NAME.txt, what
// playing it again gives. The outcome is what `vextron verify` prints of it
// (played as verify plays it, as fast as it goes) and a digest of every
// speaker sample (played again as the window paces it, which renders the
// sound). Plain C++ and the standard library only: the same code checks them
// on every build, the WebAssembly one run by node and the Windows one too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/game_playback.h"
#include "host/playback_report.h"
#include "host/replay/replay_file.h"
#include "host/replay/replay_source.h"
#include "host/replay/sha256.h"
#include "host/scratch_folder.h"
#include "services/os/os.h"

namespace vextron::golden {

inline std::vector<std::filesystem::path> GoldenReplays(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".vxr") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

inline std::filesystem::path OutcomeFileOf(const std::filesystem::path& replay) {
  return std::filesystem::path(replay).replace_extension(".txt");
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The file's text, line ends as LF (a checkout may have made them CR LF).
inline std::string ReadText(const std::filesystem::path& path) {
  std::string text = ReadBytes(path);
  std::erase(text, '\r');
  return text;
}

// Samples as their IEEE bits, least significant byte first.
inline std::string SoundDigest(const std::vector<float>& samples) {
  std::string bytes(samples.size() * 4, '\0');
  for (size_t i = 0; i < samples.size(); ++i) {
    uint32_t bits;
    std::memcpy(&bits, &samples[i], 4);
    for (int b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<char>(bits >> (8 * b));
  }
  return HexOf(Sha256Of(bytes));
}

// A stand-in for the front end a hand-back starts, which is only looked for.
inline void WriteFrontEndStandIn(const std::filesystem::path& folder) {
  const std::filesystem::path file = folder / os::ProgramFileName("VTR1");
  std::ofstream(file).put('\n');
  std::filesystem::permissions(file, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
}

// Plays the replay with the sprite file `spriteFile` and gives its outcome.
inline std::string OutcomeOf(const std::filesystem::path& file,
                             const std::filesystem::path& spriteFile) {
  namespace fs = std::filesystem;
  const Replay replay = ReadReplayFile(file);
  RequireSpriteFile(replay, file.filename().string(), ReadBytes(spriteFile));
  const ScratchFolder scratch("vextron-golden");
  fs::create_directory(scratch.path() / "programs");
  WriteFrontEndStandIn(scratch.path() / "programs");
  PlaybackOptions options;
  options.programDirectory = (scratch.path() / "programs").string();
  options.spriteFile = spriteFile;
  const PlaybackResult verified = PlayBack(replay, scratch.path() / "verified", options);
  options.pacing = HeadlessPacing::Visible;
  const PlaybackResult heard = PlayBack(replay, scratch.path() / "heard", options);
  std::string outcome = ClaimReport(replay) + PlaybackReport(replay, verified);
  outcome += "  sound:        " + SoundDigest(heard.samples) + " (" +
             std::to_string(heard.samples.size()) + " samples)\n";
  // Paced as the window paces, the game must be the same one.
  const std::string again = PlaybackReport(replay, heard);
  if (again != PlaybackReport(replay, verified)) outcome += "  paced as shown:\n" + again;
  return outcome;
}

}  // namespace vextron::golden
