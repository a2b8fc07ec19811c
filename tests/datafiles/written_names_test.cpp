// The sweep in a player's folder knows every file the programs write.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "datafiles/score_file.h"
#include "datafiles/settings_file.h"
#include "datafiles/sprite_file.h"
#include "services/files.h"

namespace vextron {
namespace {

TEST(WrittenFileNames, HoldEveryDataFileName) {
  for (const std::string& name : {ScoreFileName(1), ScoreFileName(2), ScoreFileName(3),
                                  std::string(kSettingsFileName), std::string(kSpriteFileName)}) {
    EXPECT_NE(std::find(kWrittenFileNames.begin(), kWrittenFileNames.end(), name),
              kWrittenFileNames.end())
        << name;
  }
}

}  // namespace
}  // namespace vextron
