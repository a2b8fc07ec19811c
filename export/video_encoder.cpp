#include "export/video_encoder.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <string>

namespace vextron {

CodecContextPtr OpenVideoEncoder(VideoKind kind, const VideoFileSettings& settings,
                                 bool globalHeader) {
  const AVCodec* codec = kind == VideoKind::WebM ? FindEncoder("libvpx-vp9", "VP9 for WebM")
                                                 : FindEncoder("libx264", "H.264 for MP4");
  CodecContextPtr context(avcodec_alloc_context3(codec));
  AVCodecContext* c = context.get();
  c->width = settings.width;
  c->height = settings.height;
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->time_base = AVRational{1, settings.framesPerSecond};
  c->framerate = AVRational{settings.framesPerSecond, 1};
  // Key frames come where a run of frames starts; none in between.
  c->gop_size = 1 << 30;
  c->keyint_min = 1 << 30;
  c->color_range = AVCOL_RANGE_MPEG;
  c->colorspace = AVCOL_SPC_BT709;
  c->color_primaries = AVCOL_PRI_BT709;
  c->color_trc = AVCOL_TRC_BT709;
  c->thread_count = 1;
  if (globalHeader) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  if (kind == VideoKind::WebM) {
    // Real-time speed: a few flat colours and sharp edges need little
    // search. No frames held back for look-ahead.
    av_dict_set(&options, "deadline", "realtime", 0);
    av_dict_set(&options, "cpu-used", "8", 0);
    av_dict_set(&options, "lag-in-frames", "0", 0);
    av_dict_set(&options, "crf", "30", 0);
    c->bit_rate = 0;
  } else {
    av_dict_set(&options, "preset", "superfast", 0);
    // No B-frames and no look-ahead: each frame's packet comes at once.
    av_dict_set(&options, "tune", "zerolatency", 0);
    av_dict_set(&options, "crf", "20", 0);
    av_dict_set(&options, "profile", "high", 0);
  }
  const int opened = avcodec_open2(c, codec, &options);
  av_dict_free(&options);
  CheckAv(opened, std::string("cannot open the ") + codec->name + " encoder");
  return context;
}

}  // namespace vextron
