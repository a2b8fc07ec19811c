// An export that cannot be made: a missing encoder, a file that cannot be
// written, an option out of range. The message is for the user as it stands.
#pragma once

#include <stdexcept>
#include <string>

namespace vextron {

class ExportError : public std::runtime_error {
 public:
  explicit ExportError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vextron
