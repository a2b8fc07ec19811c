/*
 * Encodes runs in parallel and hands them back in the order submitted. Submit appends to a queue,
 * a worker claims the run at nextToTake_ and encodes it outside the lock, and TakeDone removes
 * runs only from the front, once done. mutex_ guards the queue, nextToTake_, the done flags and
 * stopping_; the per-thread vectors need no lock, as each worker uses only its own index.
 */
#include "export/segment_encoders.h"

#include <algorithm>
#include <cstddef>

#include "export/export_error.h"
#include "export/yuv_conversion.h"

namespace vextron {

SegmentEncoders::SegmentEncoders(VideoKind kind, const VideoFileSettings& settings,
                                 bool globalHeader, int threads)
    : settings_(settings), limit_(static_cast<size_t>(threads) * 2) {
  for (int i = 0; i < threads; ++i) {
    encoders_.push_back(OpenVideoEncoder(kind, settings, globalHeader));
    pictures_.push_back(std::make_unique<ComposedPicture>(settings.width, settings.height));
    frames_.emplace_back();
    yuv_.emplace_back(av_frame_alloc());
    AVFrame* yuv = yuv_.back().get();
    yuv->format = AV_PIX_FMT_YUV420P;
    yuv->width = settings.width;
    yuv->height = settings.height;
    CheckAv(av_frame_get_buffer(yuv, 0), "picture buffer");
    sent_.push_back(0);
  }
  // Started last: the workers index the vectors filled above, which must not grow any more.
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { Work(i); });
}

// A run being encoded is finished before its thread sees stopping_; runs not yet taken are
// dropped.
SegmentEncoders::~SegmentEncoders() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  workReady_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void SegmentEncoders::Submit(std::unique_ptr<VideoRun> run) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    inHand_.push_back(std::move(run));
  }
  workReady_.notify_one();
}

std::unique_ptr<VideoRun> SegmentEncoders::TakeDone(bool wait) {
  std::unique_lock<std::mutex> lock(mutex_);
  // This holds the caller back: with 4 threads the limit is 8, so a ninth run in hand makes the
  // call wait for the oldest.
  if (wait || inHand_.size() > limit_) {
    runDone_.wait(lock, [&] { return inHand_.empty() || inHand_.front()->done; });
  }
  if (inHand_.empty() || !inHand_.front()->done) return nullptr;
  std::unique_ptr<VideoRun> run = std::move(inHand_.front());
  inHand_.pop_front();
  // The run removed had been taken, so the index is at least 1 and moves down with the queue.
  --nextToTake_;
  return run;
}

bool SegmentEncoders::empty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return inHand_.empty();
}

void SegmentEncoders::Work(int index) {
  for (;;) {
    VideoRun* run = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      workReady_.wait(lock, [&] { return stopping_ || nextToTake_ < inHand_.size(); });
      if (stopping_) return;
      // The pointer outlives the lock, since a run leaves the queue only when done.
      run = inHand_[nextToTake_++].get();
    }
    try {
      Encode(index, *run);
    } catch (const std::exception& error) {
      // An exception must not leave the thread; its message travels with the run, which still
      // counts as done so that TakeDone does not wait forever.
      run->packets.clear();
      run->error = error.what();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      run->done = true;
    }
    runDone_.notify_all();
  }
}

void SegmentEncoders::Encode(int index, VideoRun& run) {
  AVCodecContext* encoder = encoders_[index].get();
  ComposedPicture* picture = pictures_[index].get();
  Frame& shown = frames_[index];
  FramePtr& yuv = yuv_[index];
  YuvPlanes planes;
  PacketPtr packet(av_packet_alloc());
  int64_t sent = 0;
  auto receive = [&] {
    for (;;) {
      const int got = avcodec_receive_packet(encoder, packet.get());
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
      CheckAv(got, "encoding the pictures");
      // Frame n of the run is packet n: nothing is reordered or held back.
      packet->pts = packet->dts = run.firstFrame + static_cast<int64_t>(run.packets.size());
      run.packets.push_back(PacketPtr(av_packet_clone(packet.get())));
      av_packet_unref(packet.get());
    }
  };
  // The picture this thread kept is of some earlier run: start afresh.
  picture->Reset();
  bool first = true;
  for (const RunPicture& next : run.pictures) {
    if (next.whole) {
      shown = next.frame;
    } else {
      // The changed rows' pixels, in the place of the picture before.
      const size_t width = static_cast<size_t>(next.frame.width);
      const uint32_t* rows = next.frame.pixels.data();
      // The pixels are packed while the flags cover the full height: with width 320 and rows 3 and
      // 7 changed, the first 320 pixels go to offset 960, the next to 2240.
      for (size_t y = 0; y < next.frame.changedRows.size(); ++y) {
        if (!next.frame.changedRows[y]) continue;
        std::copy(rows, rows + width, shown.pixels.begin() + static_cast<ptrdiff_t>(y * width));
        rows += width;
      }
      shown.border = next.frame.border;
      shown.shiftPixels = next.frame.shiftPixels;
      shown.changedRows = next.frame.changedRows;
    }
    const std::vector<DisplayRect>& rects = picture->Show(shown);
    // The encoder may still refer to the buffer sent before; this call then gives the frame a new
    // one, so the plane pointers are read again after it.
    CheckAv(av_frame_make_writable(yuv.get()), "picture buffer");
    for (int i = 0; i < 3; ++i) {
      planes.data[i] = yuv->data[i];
      planes.pitch[i] = yuv->linesize[i];
    }
    // The YUV frame still holds an earlier run's picture, so all of it is converted, whatever Show
    // returned.
    if (first) {
      ConvertToYuv(picture->pixels().data(), settings_.width, settings_.height,
                   {{0, 0, settings_.width, settings_.height}}, planes);
    } else {
      ConvertToYuv(picture->pixels().data(), settings_.width, settings_.height, rects, planes);
    }
    // A picture shown for several frames is sent that often, and only the first frame of the run
    // is forced to type I.
    for (int64_t n = 0; n < next.frames; ++n) {
      yuv->pict_type = first ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
      first = false;
      // The encoder's own count goes on from run to run, evenly spaced.
      yuv->pts = sent_[index]++;
      CheckAv(avcodec_send_frame(encoder, yuv.get()), "encoding the pictures");
      ++sent;
      receive();
    }
  }
  // Packets are numbered by their position in the run, so a missing one would shift the times of
  // those after it.
  if (static_cast<int64_t>(run.packets.size()) != sent) {
    throw ExportError("the video encoder held frames back");
  }
}

}  // namespace vextron
