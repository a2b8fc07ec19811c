// The sprite file loader (and placing every array it loaded), the settings
// reader and the score file reader over arbitrary files.
#include "datafiles/score_file.h"
#include "datafiles/settings_file.h"
#include "datafiles/sprite_file.h"
#include "fuzz/fuzz_support.h"

namespace {

bool Expected(vextron::ErrorCode code) {
  using vextron::ErrorCode;
  return code == ErrorCode::InputPastEnd || code == ErrorCode::Overflow ||
         code == ErrorCode::IllegalFunctionCall;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vextron;
  fuzzing::FuzzSession session;
  Runtime& rt = *session.runtime;
  fuzzing::WriteInput(kSpriteFileName, data, size);
  fuzzing::WriteInput(kSettingsFileName, data, size);
  fuzzing::WriteInput("SCORES1.VEX", data, size);
  try {
    SpriteSet sprites;
    LoadSpriteFile(rt.files(), sprites);
    rt.screen().SetScreenMode(1, 0);
    for (int i = 1; i <= kSpriteArrayCount; ++i) {
      try {
        rt.graphics().PutSprite(0, 0, sprites[i], SpriteAction::Xor);
      } catch (const RuntimeError& error) {
        if (error.code() != ErrorCode::IllegalFunctionCall) std::abort();
      }
    }
  } catch (const RuntimeError& error) {
    if (!Expected(error.code())) std::abort();
  }
  rt.files().CloseAll();
  try {
    const Settings settings = ReadSettingsFile(rt.files());
    if (settings.controlMode < 1 || settings.controlMode > 3) std::abort();
    if (settings.startLevel < 1 || settings.startLevel > 6) std::abort();
    if (settings.scoreSlot < 0 || settings.scoreSlot > 9) std::abort();
  } catch (const RuntimeError& error) {
    if (!Expected(error.code())) std::abort();
  }
  rt.files().CloseAll();
  try {
    ScoreRecords records = LoadScoreFile(rt.files(), 1);
    // Whatever was read writes back and reads again the same.
    rt.files().OpenTextFile("SCORES1.VEX", FileMode::Output, 1);
    WriteScoreFile(rt.files(), 1, records);
    rt.files().CloseFile(1);
    const ScoreRecords again = LoadScoreFile(rt.files(), 1);
    for (int s = 1; s <= 9; ++s) {
      if (again.slotName[s] != records.slotName[s]) std::abort();
      if (again.slotBest[s] != records.slotBest[s]) std::abort();
    }
  } catch (const RuntimeError& error) {
    if (!Expected(error.code())) std::abort();
  }
  rt.files().CloseAll();
  return 0;
}
