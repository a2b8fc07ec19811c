// Small pieces for FFmpeg's C interfaces: errors as ExportError, owners that
// free what the libraries allocate, the encoders looked up by name.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>
#include <string>

namespace vextron {

// Throws ExportError("what: reason") for a negative FFmpeg result.
void CheckAv(int code, const std::string& what);

struct CodecContextFree {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

// The encoder of that name, or ExportError saying this system lacks it.
const AVCodec* FindEncoder(const char* name, const char* purpose);

// The cores this process may run on (taskset narrows them).
int UsableCores();

}  // namespace vextron
