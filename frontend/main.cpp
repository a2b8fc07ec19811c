/*
 * Runs the front end inside the SDL host under the name VTR1.
 */
#include "frontend/front_end.h"
#include "host/window/sdl_host.h"

int main(int argc, char** argv) {
  return vextron::RunOnSdl(argc, argv, "VTR1", [](vextron::Runtime& runtime) {
    vextron::FrontEnd frontEnd(runtime);
    frontEnd.Run();
  });
}
