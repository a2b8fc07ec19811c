// The video encoders and their settings: VP9 (libvpx) for WebM, H.264
// (libx264) for MP4, each tuned to give one packet for each frame at once,
// so that runs of frames encoded side by side join into one stream.
#pragma once

#include "export/av_support.h"

namespace vextron {

enum class VideoKind { WebM, Mp4 };

struct VideoFileSettings {
  int width = 1440;
  int height = 1080;
  int framesPerSecond = 60;
  int sampleRate = 48000;
};

// An open encoder of one thread; globalHeader for containers that keep the
// stream's headers apart (MP4).
CodecContextPtr OpenVideoEncoder(VideoKind kind, const VideoFileSettings& settings,
                                 bool globalHeader);

}  // namespace vextron
