// The player's folder as a bundle's files: gathered for an export, each
// checked with the reader the programs use (the score files as the game and
// the front end read them, replays as playback decodes them), and put in
// place for an import one whole file at a time.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "host/carry/files_bundle.h"

namespace vextron {

// What the programs would find wrong with the file, in a phrase naming it
// ("SCORES2.VEX: ends after 3 lines (Input past end)"); "" when it reads.
std::string CarriedFileProblem(const BundleFile& file);
// The first of `files`' problems, or "".
std::string FirstProblem(const std::vector<BundleFile>& files);

// A bundle's bytes decoded and every file in it checked: its files, or
// why it is refused ("damaged: its checksum does not match",
// "SCORES2.VEX: ends after 3 lines (Input past end)").
struct CheckedBundle {
  std::vector<BundleFile> files;
  std::string problem;
};
CheckedBundle CheckBundle(std::string_view bytes);

struct GatheredFiles {
  std::vector<BundleFile> files;     // sorted as a bundle keeps them
  std::vector<std::string> leftOut;  // a problem each: what was not taken and why
};
// The score files and the replays in `folder`, each checked: one that does
// not read is left out, so the bundle only holds what an import takes.
GatheredFiles GatherFiles(const std::filesystem::path& folder);

// Puts each file in place in `folder` (replays/ made if missing) through a
// temporary file and a rename, so a kill leaves every file whole, the old
// or the new one. Returns "" or why it stopped ("SCORES2.VEX: the disk is
// full"); the files before it are in place then.
// `write` puts one file whole as os::WriteFileWhole does (the default).
using WholeFileWriter = int (*)(const std::string& folder, const std::string& name,
                                const std::string& bytes);
std::string PutFiles(const std::filesystem::path& folder, const std::vector<BundleFile>& files,
                     WholeFileWriter write = nullptr);

struct BundleCounts {
  size_t scoreFiles = 0;
  size_t replays = 0;
};
BundleCounts CountFiles(const std::vector<BundleFile>& files);
// "3 score files and 12 replays", "1 score file", "no files".
std::string CountsText(const BundleCounts& counts);

// What an import would do, for the player to confirm: "This replaces the
// score files in /home/ann/.local/share/vextron with the 3 score files of
// vextron.vxb, and adds its 12 replays." `where` is "in FOLDER".
std::string ImportQuestion(const std::string& where, const std::string& bundle,
                           const std::vector<BundleFile>& files);

}  // namespace vextron
