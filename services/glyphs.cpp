#include "services/screen.h"

namespace vextron {

const std::array<std::array<uint8_t, 8>, 256> kGlyphs{};

}  // namespace vextron
