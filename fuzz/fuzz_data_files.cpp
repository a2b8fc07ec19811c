// The sprite file loader (and placing every array it loaded), the settings
// reader and the score file reader over arbitrary files. Only the defined
// errors come out; what the score reader accepts writes back as a whole file
// of the fixed layout that reads again the same, and nothing is left beside it.
#include "datafiles/score_file.h"
#include "datafiles/settings_file.h"
#include "datafiles/sprite_file.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace vextron;

// 9 slot lines of a 20-character name, six 6-character fields and a blank;
// 6 level lines of a name and one field; quotes, CR LF each, the end byte.
constexpr uintmax_t kScoreFileBytes = 9 * (20 + 36 + 1 + 4) + 6 * (20 + 6 + 4) + 1;

void RequireCode(const RuntimeError& error, std::initializer_list<ErrorCode> allowed) {
  for (ErrorCode code : allowed) {
    if (error.code() == code) return;
  }
  std::abort();
}

void Sprites(Runtime& rt) {
  SpriteSet sprites;
  try {
    LoadSpriteFile(rt.files(), sprites);
  } catch (const RuntimeError& error) {
    RequireCode(error, {ErrorCode::InputPastEnd, ErrorCode::Overflow});
    return;
  }
  rt.screen().SetScreenMode(1, 0);
  for (int i = 1; i <= kSpriteArrayCount; ++i) {
    if (static_cast<int>(sprites[i].size()) != kSpriteArrayItems[i - 1]) std::abort();
    try {
      rt.graphics().PutSprite(0, 0, sprites[i], SpriteAction::Xor);
    } catch (const RuntimeError& error) {
      RequireCode(error, {ErrorCode::IllegalFunctionCall});
    }
  }
  if (!fuzzing::PixelsInRange(rt.screen())) std::abort();
}

void SettingsFile(Runtime& rt) {
  try {
    const Settings settings = ReadSettingsFile(rt.files());
    if (settings.controlMode < 1 || settings.controlMode > 3) std::abort();
    if (settings.startLevel < 1 || settings.startLevel > 6) std::abort();
    if (settings.scoreSlot < 0 || settings.scoreSlot > 9) std::abort();
    if (settings.playerName.size() > 255) std::abort();
    if (settings.playerName.find_first_of("\r\n") != std::string::npos) std::abort();
  } catch (const RuntimeError& error) {
    RequireCode(error,
                {ErrorCode::InputPastEnd, ErrorCode::Overflow, ErrorCode::IllegalFunctionCall});
  }
}

void ScoreFile(Runtime& rt, const std::vector<std::string>& names) {
  ScoreRecords records;
  try {
    records = LoadScoreFile(rt.files(), 1);
  } catch (const RuntimeError& error) {
    RequireCode(error, {ErrorCode::InputPastEnd, ErrorCode::Overflow});
    return;
  }
  rt.files().OpenTextFile("SCORES1.VEX", FileMode::Output, 1);
  WriteScoreFile(rt.files(), 1, records);
  rt.files().CloseFile(1);
  if (std::filesystem::file_size("SCORES1.VEX") != kScoreFileBytes) std::abort();
  if (fuzzing::DirectoryNames() != names) std::abort();
  const ScoreRecords again = LoadScoreFile(rt.files(), 1);
  if (again.slotName != records.slotName || again.slotBest != records.slotBest ||
      again.levelHighName != records.levelHighName ||
      again.levelHighScore != records.levelHighScore) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::FuzzSession session;
  Runtime& rt = *session.runtime;
  const std::string_view bytes = fuzzing::AsText(data, size);
  fuzzing::WriteInput(kSpriteFileName, bytes);
  fuzzing::WriteInput(kSettingsFileName, bytes);
  fuzzing::WriteInput("SCORES1.VEX", bytes);
  const std::vector<std::string> names = fuzzing::DirectoryNames();
  Sprites(rt);
  rt.files().AbandonAll();
  SettingsFile(rt);
  rt.files().AbandonAll();
  ScoreFile(rt, names);
  rt.files().AbandonAll();
  // A reader never changes or leaves anything in the directory.
  if (fuzzing::DirectoryNames() != names) std::abort();
  return 0;
}
