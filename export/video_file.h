// A video file written through FFmpeg's libraries: a WebM of VP9 and Opus or
// an MP4 of H.264 and AAC, at a constant frame rate, with mono sound. The
// pictures are encoded by several threads, runs of a few seconds each.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "export/av_support.h"
#include "export/segment_encoders.h"
#include "export/video_encoder.h"
#include "services/platform.h"

namespace vextron {

// The kind a file name asks for, or false for another extension.
bool VideoKindOf(const std::string& path, VideoKind& kind);

class VideoFile {
 public:
  // Opens the file and the encoders; throws ExportError naming what is missing.
  VideoFile(const std::string& path, VideoKind kind, const VideoFileSettings& settings);
  ~VideoFile();
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;

  // The next `frames` frames show `picture` (one with no pixels: black), whose
  // changedRows are since the picture added before it.
  void AddPicture(std::shared_ptr<const Frame> picture, int64_t frames);
  // The next mono samples.
  void AddSamples(const float* samples, int64_t count);
  // Ends both streams and completes the file.
  void Finish();

  int64_t frames() const { return frames_; }
  int64_t samples() const { return samplesIn_; }

 private:
  void OpenAudio(VideoKind kind);
  // Adds the picture to the run: whole at its start or at a new size,
  // otherwise only the rows it changed.
  void AddToRun(const Frame& picture, int64_t frames);
  void SendSound(const float* data, int count);
  void TakeAudioPackets();
  // Writes the runs that are done (waiting for each with `wait`), each
  // with the sound up to its end.
  void WriteRuns(bool wait);
  void WriteAudioBefore(int64_t samples);

  VideoFileSettings settings_;
  AVFormatContext* format_ = nullptr;
  bool open_ = false;
  std::unique_ptr<SegmentEncoders> encoders_;
  AVStream* videoStream_ = nullptr;
  AVStream* audioStream_ = nullptr;
  CodecContextPtr audio_;
  FramePtr sound_;
  PacketPtr packet_;
  std::unique_ptr<VideoRun> run_;
  int runWidth_ = 0, runHeight_ = 0;
  int64_t frames_ = 0;
  int64_t samplesIn_ = 0;   // every sample handed in
  int64_t samplesOut_ = 0;  // those sent to the encoder
  std::vector<float> pending_;
  std::deque<PacketPtr> audioPackets_;  // encoded, waiting for the pictures of their time
  bool finished_ = false;
};

}  // namespace vextron
