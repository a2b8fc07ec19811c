/*
 * Registers itself as the runtime's intake when built and clears that registration when destroyed.
 */
#include "host/host_comforts.h"

namespace vextron {

HostComforts::HostComforts(Runtime& runtime)
    : runtime_(runtime), controller_(runtime.keyboard(), runtime.joystick(), runtime.clock()) {
  runtime_.SetIntake(this);
}

HostComforts::~HostComforts() { runtime_.SetIntake(nullptr); }

}  // namespace vextron
