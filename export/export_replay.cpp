#include "export/export_replay.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "export/composed_picture.h"
#include "export/export_error.h"
#include "export/export_platform.h"
#include "export/progress_meter.h"
#include "export/video_file.h"
#include "platform/sdl/screenshot.h"

namespace vextron {
namespace {

constexpr int kSampleRate = HeadlessPlatform::kSampleRate;

// Adds the rows `skipped` changed to those `next` changed since it.
void KeepChangedRows(const Frame& skipped, Frame& next) {
  if (skipped.changedRows.empty() || skipped.changedRows.size() != next.changedRows.size()) {
    next.changedRows.clear();  // any row may have changed
    return;
  }
  for (size_t y = 0; y < next.changedRows.size(); ++y)
    next.changedRows[y] |= skipped.changedRows[y];
}

// Each output frame shows the latest picture presented at or before its
// time; the sound is padded with silence where the speaker had no source.
class VideoSink : public ExportSink {
 public:
  VideoSink(VideoFile& file, const ExportOptions& options, ProgressMeter* meter)
      : file_(file),
        fps_(options.framesPerSecond),
        meter_(meter),
        shown_(std::make_shared<const Frame>(Frame{0, 0, {}, 0, 0, {}})) {}

  void Picture(const Frame& frame, int64_t micros) override {
    FramesBefore(micros);
    auto next = std::make_shared<Frame>(frame);
    // A picture no frame showed: the rows it changed count for the next.
    if (!handed_) KeepChangedRows(*shown_, *next);
    shown_ = std::move(next);
    handed_ = false;
  }

  void Sound(const float* samples, int64_t count, int64_t firstSample) override {
    SilenceUntil(firstSample);
    const int64_t skip = std::max<int64_t>(0, written_ - firstSample);
    if (skip >= count) return;
    file_.AddSamples(samples + skip, count - skip);
    written_ += count - skip;
  }

  void TimePassed(int64_t micros) override {
    if (meter_ != nullptr) meter_->Reached(micros);
  }

  void Finish(int64_t endMicros) {
    FramesBefore(std::max<int64_t>(endMicros, 1));
    SilenceUntil(endMicros * kSampleRate / 1'000'000);
    file_.Finish();
  }

 private:
  // Hands on the frames before `micros`, which show the picture shown now.
  void FramesBefore(int64_t micros) {
    // The first frame at or after micros: ceil(micros * fps / 1e6).
    const int64_t end = (micros * fps_ + 999'999) / 1'000'000;
    if (end > next_) {
      file_.AddPicture(shown_, end - next_);
      handed_ = true;
    }
    next_ = std::max(next_, end);
  }
  void SilenceUntil(int64_t sample) {
    if (sample <= written_) return;
    silence_.assign(static_cast<size_t>(sample - written_), 0.0f);
    file_.AddSamples(silence_.data(), static_cast<int64_t>(silence_.size()));
    written_ = sample;
  }

  VideoFile& file_;
  int fps_;
  ProgressMeter* meter_;
  std::shared_ptr<const Frame> shown_;  // the latest picture
  bool handed_ = true;                  // shown_ is in some frame
  int64_t next_ = 0;                    // the next output frame
  int64_t written_ = 0;                 // samples handed to the file
  std::vector<float> silence_;
};

// Only the progress: the picture asked for is the platform's last.
class ProgressSink : public ExportSink {
 public:
  explicit ProgressSink(ProgressMeter* meter) : meter_(meter) {}
  void Picture(const Frame&, int64_t) override {}
  void Sound(const float*, int64_t, int64_t) override {}
  void TimePassed(int64_t micros) override {
    if (meter_ != nullptr) meter_->Reached(micros);
  }

 private:
  ProgressMeter* meter_;
};

std::string Clock(int64_t micros) {
  const int64_t seconds = micros / 1'000'000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

// A file written beside its target and renamed over it once complete, so a
// failed or interrupted export leaves no half file under the name asked for.
class PendingFile {
 public:
  explicit PendingFile(std::string target)
      : target_(std::move(target)),
        temporary_(target_ + ".tmp-" + std::to_string(static_cast<long>(getpid()))) {}
  ~PendingFile() {
    if (!kept_) std::remove(temporary_.c_str());
  }
  const std::string& path() const { return temporary_; }
  void Keep() {
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
      throw ExportError(target_ + ": cannot be written");
    }
    kept_ = true;
  }

 private:
  std::string target_, temporary_;
  bool kept_ = false;
};

void CheckOptions(const ExportOptions& options) {
  if (options.width < 64 || options.height < 48 || options.width > 7680 || options.height > 5760 ||
      options.width % 2 != 0 || options.height % 2 != 0) {
    throw ExportError("the size must be even, from 64 x 48 to 7680 x 5760");
  }
  if (options.framesPerSecond < 1 || options.framesPerSecond > 240) {
    throw ExportError("the frame rate must be from 1 to 240");
  }
}

ExportResult SavePicture(const ProgramRun& run, const ExportOptions& options,
                         ProgressMeter* meter) {
  const int64_t at = *options.atMicros;
  ProgressSink sink(meter);
  ExportPlatform platform(sink);
  platform.StopAfter(at);
  bool reached = false;
  try {
    run.run(platform);
  } catch (const ExportStop&) {
    reached = true;  // time would pass the moment: the picture is the one shown now
  }
  if (meter != nullptr) meter->Done();
  if (!reached && platform.now() < at) {
    throw ExportError("the run ends at " + Clock(platform.now()) + ", before " + Clock(at));
  }
  ComposedPicture picture(options.width, options.height);
  picture.Show(platform.lastFrame());
  Frame shown;
  shown.width = picture.width();
  shown.height = picture.height();
  shown.pixels = picture.pixels();
  PendingFile pending(options.outPath);
  std::FILE* file = std::fopen(pending.path().c_str(), "wb");
  if (file == nullptr) throw ExportError(options.outPath + ": cannot be written");
  const bool written = WritePng(file, shown);
  if (std::fclose(file) != 0 || !written)
    throw ExportError(options.outPath + ": cannot be written");
  pending.Keep();
  ExportResult result;
  result.emulatedMicros = at;
  return result;
}

ExportResult SaveVideo(const ProgramRun& run, const ExportOptions& options, ProgressMeter* meter) {
  VideoKind kind;
  if (!VideoKindOf(options.outPath, kind)) {
    throw ExportError(options.outPath + ": the name must end in .webm or .mp4");
  }
  PendingFile pending(options.outPath);
  VideoFileSettings settings;
  settings.width = options.width;
  settings.height = options.height;
  settings.framesPerSecond = options.framesPerSecond;
  settings.sampleRate = kSampleRate;
  std::optional<VideoFile> file;
  try {
    file.emplace(pending.path(), kind, settings);
  } catch (const ExportError& error) {
    throw ExportError(options.outPath + ": " + error.what());
  }
  VideoSink sink(*file, options, meter);
  ExportPlatform platform(sink);
  run.run(platform);
  sink.Finish(platform.now());
  if (meter != nullptr) meter->Done();
  pending.Keep();
  ExportResult result;
  result.emulatedMicros = platform.now();
  result.videoFrames = file->frames();
  result.audioSamples = file->samples();
  return result;
}

}  // namespace

ExportResult ExportReplay(const ProgramRun& run, const ExportOptions& options) {
  CheckOptions(options);
  std::optional<ProgressMeter> meter;
  if (options.progress) meter.emplace(stderr, run.lengthMicros);
  ProgressMeter* shown = meter ? &*meter : nullptr;
  return options.atMicros ? SavePicture(run, options, shown) : SaveVideo(run, options, shown);
}

}  // namespace vextron
