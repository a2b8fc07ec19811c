// A video file read back through libavformat and libavcodec, as a player
// reads it: its container and codecs, every picture decoded and one kept as
// RGB, every sound sample decoded.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vextron::testing {

// A file without one of the two stream kinds leaves that kind's fields at their defaults: codec
// AV_CODEC_ID_NONE, zero sizes and counts. firstFrameSeconds stays -1 until a picture is decoded.
struct ReadVideo {
  std::string container;  // libavformat's name of it
  AVCodecID videoCodec = AV_CODEC_ID_NONE, audioCodec = AV_CODEC_ID_NONE;
  int width = 0, height = 0;
  int64_t frames = 0;
  double firstFrameSeconds = -1;
  double videoSeconds = 0;  // from the first frame's start to the last one's end
  int64_t samples = 0;      // decoded, mono at sampleRate
  int sampleRate = 0;
  float loudest = 0;              // the largest sample's size
  std::vector<uint32_t> keptRgb;  // frame `keep` as 0x00RRGGBB
};

// Bounds before rounding, because the cast alone would wrap: red stored as Y 63, Cr 240 gives
// 54.73 + 200.79 = 255.51, which rounds to 256 and would become 0.
inline uint8_t Clamp(double v) {
  return static_cast<uint8_t>(std::lround(std::fmin(255, std::fmax(0, v))));
}

// Studio-range BT.709 4:2:0 back to RGB.
inline std::vector<uint32_t> ToRgb(const AVFrame* f) {
  std::vector<uint32_t> rgb(static_cast<size_t>(f->width) * f->height);
  for (int y = 0; y < f->height; ++y) {
    for (int x = 0; x < f->width; ++x) {
      // The factor is 255/219, so luma 16 becomes 0 and 235 becomes 255. Rows are stepped by
      // linesize, which may be wider than the picture.
      const double l = 1.164383 * (f->data[0][y * f->linesize[0] + x] - 16);
      // One chroma sample serves a 2 x 2 block: pixels (2,2) to (3,3) all read column 1 of row 1.
      const double cb = f->data[1][(y / 2) * f->linesize[1] + x / 2] - 128;
      const double cr = f->data[2][(y / 2) * f->linesize[2] + x / 2] - 128;
      const uint32_t r = Clamp(l + 1.792741 * cr), g = Clamp(l - 0.213249 * cb - 0.532909 * cr),
                     b = Clamp(l + 2.112402 * cb);
      rgb[static_cast<size_t>(y) * f->width + x] = r << 16 | g << 8 | b;
    }
  }
  return rgb;
}

// `keep` counts decoded pictures from 0; if the video has no such picture, keptRgb stays empty.
// Only a failed open throws.
inline ReadVideo ReadVideoFile(const std::string& path, int64_t keep) {
  ReadVideo out;
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
    throw std::runtime_error("cannot open " + path);
  }
  avformat_find_stream_info(format, nullptr);
  out.container = format->iformat->name;
  AVCodecContext* decoders[2] = {nullptr, nullptr};
  int video = -1, audio = -1;
  for (unsigned i = 0; i < format->nb_streams; ++i) {
    const AVCodecParameters* p = format->streams[i]->codecpar;
    // The first stream of each kind wins; packets of further ones are skipped below.
    if (p->codec_type == AVMEDIA_TYPE_VIDEO && video < 0) video = static_cast<int>(i);
    if (p->codec_type == AVMEDIA_TYPE_AUDIO && audio < 0) audio = static_cast<int>(i);
  }
  for (int n = 0; n < 2; ++n) {
    const int index = n == 0 ? video : audio;
    if (index < 0) continue;
    const AVCodecParameters* p = format->streams[index]->codecpar;
    (n == 0 ? out.videoCodec : out.audioCodec) = p->codec_id;
    decoders[n] = avcodec_alloc_context3(avcodec_find_decoder(p->codec_id));
    avcodec_parameters_to_context(decoders[n], p);
    decoders[n]->pkt_timebase = format->streams[index]->time_base;
    avcodec_open2(decoders[n], nullptr, nullptr);
  }
  if (video >= 0) {
    out.width = format->streams[video]->codecpar->width;
    out.height = format->streams[video]->codecpar->height;
  }
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // Takes every frame the decoder has ready, since one packet may yield none or several. Both
  // decoders share `frame`, so it is emptied after each use.
  auto receive = [&](int n) {
    while (avcodec_receive_frame(decoders[n], frame) == 0) {
      if (n == 0) {
        const AVRational tb = format->streams[video]->time_base;
        const AVRational rate = format->streams[video]->avg_frame_rate;
        if (out.frames == keep) out.keptRgb = ToRgb(frame);
        ++out.frames;
        const double start = frame->best_effort_timestamp * av_q2d(tb);
        if (out.firstFrameSeconds < 0) out.firstFrameSeconds = start;
        // The end is the start plus one average frame time: at 30 frames a second, a first frame
        // at 0 and a last one at 1.0 give 1.033 seconds.
        out.videoSeconds =
            std::fmax(out.videoSeconds, start + 1.0 / av_q2d(rate) - out.firstFrameSeconds);
      } else {
        out.sampleRate = frame->sample_rate;
        // Reads nb_samples floats from the first plane only, so this relies on a decoder that
        // delivers float samples.
        const auto* samples = reinterpret_cast<const float*>(frame->data[0]);
        for (int i = 0; i < frame->nb_samples; ++i) {
          out.loudest = std::fmax(out.loudest, std::fabs(samples[i]));
        }
        out.samples += frame->nb_samples;
      }
      av_frame_unref(frame);
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    const int n = packet->stream_index == video ? 0 : packet->stream_index == audio ? 1 : -1;
    if (n >= 0 && decoders[n] != nullptr) {
      avcodec_send_packet(decoders[n], packet);
      receive(n);
    }
    // Needed for skipped packets too, as each read fills the packet anew.
    av_packet_unref(packet);
  }
  for (int n = 0; n < 2; ++n) {
    if (decoders[n] == nullptr) continue;
    // A null packet starts draining: decoders may hold frames back, and without this the last ones
    // would be missing from the counts and the length.
    avcodec_send_packet(decoders[n], nullptr);
    receive(n);
    avcodec_free_context(&decoders[n]);
  }
  av_frame_free(&frame);
  av_packet_free(&packet);
  avformat_close_input(&format);
  return out;
}

}  // namespace vextron::testing
