/*
 * Lets the SDL host supply the runtime on which one game runs.
 */
#include "game/game.h"
#include "platform/sdl/sdl_host.h"

int main(int argc, char** argv) {
  return vextron::RunOnSdl(argc, argv, "VTR", [](vextron::Runtime& runtime) {
    vextron::Game game(runtime);
    game.Run();
  });
}
