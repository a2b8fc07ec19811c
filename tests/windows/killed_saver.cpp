// The game that tests/game/killed_saves.h kills where there is no fork
// (Windows): saves from the score given until it is ended.
#include <string>

#include "tests/game/killed_saves.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  vextron::testing::SaveOneScoreAfterAnother(std::stoi(argv[1]));
  return 0;
}
