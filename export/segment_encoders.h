// Video encoded by several threads at once: the frames are cut into runs of
// a few seconds, each starting with a key frame, and each thread encodes the
// next run not taken with an encoder and a picture of its own. The runs come
// back in order, so their packets join into one stream. A few runs a thread
// are in hand at a time, each its first 320 x 200 picture and then only the
// rows each next picture changed.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "export/av_support.h"
#include "export/composed_picture.h"
#include "export/video_encoder.h"
#include "services/platform.h"

namespace vextron {

// A picture of a run and the number of frames that show it: the whole frame,
// or (after the first) its place and changedRows with the pixels of only
// those rows, one after another.
struct RunPicture {
  Frame frame;
  bool whole = true;
  int64_t frames = 0;
};

struct VideoRun {
  int64_t firstFrame = 0;  // the output frame it starts at
  int64_t frames = 0;
  std::vector<RunPicture> pictures;  // in order
  std::vector<PacketPtr> packets;    // in the encoder's time base, from frame 0
  std::string error;                 // what went wrong, when done without packets
  bool done = false;
};

class SegmentEncoders {
 public:
  SegmentEncoders(VideoKind kind, const VideoFileSettings& settings, bool globalHeader,
                  int threads);
  ~SegmentEncoders();
  SegmentEncoders(const SegmentEncoders&) = delete;
  SegmentEncoders& operator=(const SegmentEncoders&) = delete;

  // An encoder with the stream's settings and headers.
  const AVCodecContext& first() const { return *encoders_.front(); }
  // Queues a run.
  void Submit(std::unique_ptr<VideoRun> run);
  // The oldest run in hand, if it is done, or once it is with `wait` or
  // while more than two a thread are in hand; null when none is there.
  std::unique_ptr<VideoRun> TakeDone(bool wait);
  bool empty() const;

 private:
  void Work(int index);
  void Encode(int index, VideoRun& run);

  VideoFileSettings settings_;
  // Per thread: its encoder, its picture and that picture in YUV, its frame count.
  std::vector<CodecContextPtr> encoders_;
  std::vector<std::unique_ptr<ComposedPicture>> pictures_;
  std::vector<Frame> frames_;  // the picture the run has come to
  std::vector<FramePtr> yuv_;
  std::vector<int64_t> sent_;
  mutable std::mutex mutex_;
  std::condition_variable workReady_, runDone_;
  std::deque<std::unique_ptr<VideoRun>> inHand_;  // oldest first
  size_t nextToTake_ = 0;                         // in inHand_: the first no thread took
  size_t limit_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace vextron
