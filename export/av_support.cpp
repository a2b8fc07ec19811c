/*
 * Turns failed FFmpeg calls and encoder lookups into ExportError, and counts the cores open to
 * this process.
 */
#include "export/av_support.h"

#include <sched.h>

#include <algorithm>

#include "export/export_error.h"

namespace vextron {

void CheckAv(int code, const std::string& what) {
  // Positive results are not errors, since FFmpeg reports failure only by negative codes.
  if (code >= 0) return;
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  throw ExportError(what + ": " + text);
}

const AVCodec* FindEncoder(const char* name, const char* purpose) {
  const AVCodec* codec = avcodec_find_encoder_by_name(name);
  if (codec == nullptr) {
    throw ExportError(std::string("this system's libavcodec has no ") + name + " encoder (" +
                      purpose + "); Debian's libavcodec59 has it");
  }
  return codec;
}

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // If the affinity mask cannot be read, one core is assumed.
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::max(1, CPU_COUNT(&set));
}

}  // namespace vextron
