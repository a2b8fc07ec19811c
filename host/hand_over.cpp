#include "host/hand_over.h"

namespace vextron {

std::string EncodeHandOver(const HandOver& handOver) {
  return std::string("caps=") + (handOver.capsLock ? '1' : '0') +
         " num=" + (handOver.numLock ? '1' : '0');
}

std::optional<HandOver> DecodeHandOver(std::string_view text) {
  // The whole text is one of the four records; nothing read can mean more.
  for (const bool caps : {false, true}) {
    for (const bool num : {false, true}) {
      const HandOver candidate{caps, num};
      if (text == EncodeHandOver(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace vextron
