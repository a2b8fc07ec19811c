#include "frontend/front_end.h"

namespace vextron {

FrontEnd::FrontEnd(Runtime& runtime) : rt_(runtime) {}

void FrontEnd::Run() { rt_.EndProgram(); }

}  // namespace vextron
