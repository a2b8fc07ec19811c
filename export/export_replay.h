// Renders a program run into a video (.webm: VP9 and Opus; .mp4: H.264 and
// AAC) at a 4:3 size, or one picture of it as a PNG, on virtual time: as fast
// as the encoders go, each picture and sound streamed out as it comes.
#pragma once

#include "export/export_options.h"

namespace vextron {

// Throws ExportError when the export cannot be made.
ExportResult ExportReplay(const ProgramRun& run, const ExportOptions& options);

}  // namespace vextron
