/*
 * Hands the command arguments to RunLauncher and returns its status.
 */
#include "host/launcher.h"
#include "services/os/os.h"

int main(int argc, char** argv) {
  return vextron::RunLauncher(vextron::os::CommandArguments(argc, argv));
}
