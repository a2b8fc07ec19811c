#include "host/launcher.h"

int main(int argc, char** argv) {
  return vextron::RunLauncher(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}
