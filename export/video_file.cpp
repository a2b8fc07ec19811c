/*
 * Writes pictures and mono sound into one WebM or MP4 file. Pictures gather in a run of two
 * seconds; a full run goes to the encoder threads, and finished runs are written as later ones are
 * submitted. Sound is cut into encoder frames at once, but its packets wait in a queue until the
 * pictures of their time are written, so the two streams stay interleaved. The constructor must
 * have written the header before any packet goes out, and Finish must come last, since it flushes
 * both encoders and writes the trailer.
 */
#include "export/video_file.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstring>

#include "export/export_error.h"

namespace vextron {
namespace {

// Each run starts with a key frame: a place to seek to every two seconds.
constexpr int kRunSeconds = 2;
// More threads than this gained nothing here (the program's own thread was
// the limit), and each VP9 encoder at 1440 x 1080 holds some 140 MB.
constexpr int kMostThreads = 8;

}  // namespace

// Only the text from the last dot counts, in lower case: "Clip.WEBM" gives ".webm". A path without
// a dot gives an empty tail and so false; kind is left unchanged whenever the answer is false.
bool VideoKindOf(const std::string& path, VideoKind& kind) {
  std::string tail = path.substr(
      path.find_last_of('.') == std::string::npos ? path.size() : path.find_last_of('.'));
  // The character goes in as unsigned because tolower is undefined for negative values other than
  // EOF.
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (tail == ".webm") {
    kind = VideoKind::WebM;
    return true;
  }
  if (tail == ".mp4") {
    kind = VideoKind::Mp4;
    return true;
  }
  return false;
}

// The order matters: the container format decides whether the encoders need a global header, the
// video stream copies its parameters from an open encoder, and the header can be written only when
// both streams exist.
VideoFile::VideoFile(const std::string& path, VideoKind kind, const VideoFileSettings& settings)
    : settings_(settings), packet_(av_packet_alloc()) {
  // This level holds for the whole process, not just this file.
  av_log_set_level(AV_LOG_ERROR);
  const char* name = kind == VideoKind::WebM ? "webm" : "mp4";
  CheckAv(avformat_alloc_output_context2(&format_, nullptr, name, path.c_str()),
          std::string("cannot make a file of kind ") + name);
  const bool globalHeader = format_->oformat->flags & AVFMT_GLOBALHEADER;
  encoders_ = std::make_unique<SegmentEncoders>(kind, settings, globalHeader,
                                                std::min(UsableCores(), kMostThreads));
  videoStream_ = avformat_new_stream(format_, nullptr);
  CheckAv(avcodec_parameters_from_context(videoStream_->codecpar, &encoders_->first()),
          "video stream");
  videoStream_->time_base = AVRational{1, settings.framesPerSecond};
  videoStream_->avg_frame_rate = AVRational{settings.framesPerSecond, 1};
  OpenAudio(kind);
  CheckAv(avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE), "cannot be written");
  open_ = true;
  AVDictionary* options = nullptr;
  // The index first, so a player in a browser starts before it has it all.
  if (kind == VideoKind::Mp4) av_dict_set(&options, "movflags", "+faststart", 0);
  // The header may replace the time bases asked for above, so packets are rescaled to the stream's
  // own time base when written.
  const int written = avformat_write_header(format_, &options);
  av_dict_free(&options);
  CheckAv(written, "cannot be written");
  run_ = std::make_unique<VideoRun>();
}

// Closes the file without a trailer: unless Finish ran, what is on disk is incomplete.
VideoFile::~VideoFile() {
  encoders_.reset();  // the threads end before what they write to
  if (format_ != nullptr) {
    if (open_) avio_closep(&format_->pb);
    avformat_free_context(format_);
  }
}

// Needs format_ and must run before the header is written, as it adds the second stream. The
// stream's parameters are copied after the encoder is open, because opening it fills in the frame
// size and the codec's header data.
void VideoFile::OpenAudio(VideoKind kind) {
  const AVCodec* codec = kind == VideoKind::WebM ? FindEncoder("libopus", "Opus for WebM")
                                                 : FindEncoder("aac", "AAC for MP4");
  audio_.reset(avcodec_alloc_context3(codec));
  AVCodecContext* c = audio_.get();
  c->sample_rate = settings_.sampleRate;
  // libopus takes packed floats, FFmpeg's own AAC encoder only planar ones.
  c->sample_fmt = kind == VideoKind::WebM ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_FLTP;
  av_channel_layout_default(&c->ch_layout, 1);
  c->bit_rate = kind == VideoKind::WebM ? 64000 : 96000;
  c->time_base = AVRational{1, settings_.sampleRate};
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  CheckAv(avcodec_open2(c, codec, nullptr),
          std::string("cannot open the ") + codec->name + " encoder");
  audioStream_ = avformat_new_stream(format_, nullptr);
  CheckAv(avcodec_parameters_from_context(audioStream_->codecpar, c), "audio stream");
  audioStream_->time_base = c->time_base;
  sound_.reset(av_frame_alloc());
}

// Splits a long picture over as many runs as it needs. At 60 frames a second a run is 120 frames:
// with 100 already in it, a picture of 50 frames puts 20 in this run, submits it, and starts the
// next with 30.
void VideoFile::AddPicture(std::shared_ptr<const Frame> picture, int64_t frames) {
  const int64_t runFrames = static_cast<int64_t>(settings_.framesPerSecond) * kRunSeconds;
  while (frames > 0) {
    if (run_->frames == 0) run_->firstFrame = frames_;
    const int64_t take = std::min(frames, runFrames - run_->frames);
    AddToRun(*picture, take);
    run_->frames += take;
    frames_ += take;
    frames -= take;
    if (run_->frames == runFrames) {
      encoders_->Submit(std::move(run_));
      run_ = std::make_unique<VideoRun>();
      // Without waiting, so finished packets leave memory while pictures still come in.
      WriteRuns(false);
    }
  }
}

void VideoFile::AddToRun(const Frame& picture, int64_t frames) {
  // Its changedRows are since the picture added before it.
  std::vector<RunPicture>& pictures = run_->pictures;
  RunPicture next;
  next.frames = frames;
  // The first picture of a run has nothing before it to build on, as each run is encoded by
  // itself, so it is stored whole. So is one whose changedRows is empty or does not match its
  // height.
  const bool sameSize = !pictures.empty() && picture.width == runWidth_ &&
                        picture.height == runHeight_ && !picture.changedRows.empty() &&
                        picture.changedRows.size() == static_cast<size_t>(picture.height);
  if (!sameSize) {
    next.frame = picture;
  } else {
    next.whole = false;
    next.frame.width = picture.width;
    next.frame.height = picture.height;
    next.frame.border = picture.border;
    next.frame.shiftPixels = picture.shiftPixels;
    next.frame.changedRows = picture.changedRows;
    next.frame.pixels.clear();
    const size_t width = static_cast<size_t>(picture.width);
    // Only changed rows are kept, packed from the top: if rows 3 and 7 changed, pixels holds two
    // rows and row 7 is the second. A reader must walk changedRows in the same order.
    for (size_t y = 0; y < picture.changedRows.size(); ++y) {
      if (!picture.changedRows[y]) continue;
      const auto row = picture.pixels.begin() + static_cast<ptrdiff_t>(y * width);
      next.frame.pixels.insert(next.frame.pixels.end(), row, row + static_cast<ptrdiff_t>(width));
    }
  }
  runWidth_ = picture.width;
  runHeight_ = picture.height;
  pictures.push_back(std::move(next));
}

void VideoFile::WriteRuns(bool wait) {
  while (std::unique_ptr<VideoRun> run = encoders_->TakeDone(wait)) {
    if (!run->error.empty()) throw ExportError(run->error);
    for (PacketPtr& packet : run->packets) {
      // Packet times count frames up to here.
      av_packet_rescale_ts(packet.get(), AVRational{1, settings_.framesPerSecond},
                           videoStream_->time_base);
      packet->stream_index = videoStream_->index;
      // This call takes over the packet's data, even though the packet itself stays with the run.
      CheckAv(av_interleaved_write_frame(format_, packet.get()), "writing the video");
    }
    const int64_t end = run->firstFrame + run->frames;
    // Turns the run's end from frames into samples: frame 120 at 60 a second and 48000 Hz is
    // sample 96000. Multiplying first keeps the fraction until the one division.
    WriteAudioBefore(end * settings_.sampleRate / settings_.framesPerSecond);
  }
}

void VideoFile::WriteAudioBefore(int64_t samples) {
  // The queue's times are still in samples here, the unit of the limit; the rescaling below must
  // come after this test.
  while (!audioPackets_.empty() && audioPackets_.front()->pts < samples) {
    AVPacket* packet = audioPackets_.front().get();
    av_packet_rescale_ts(packet, audio_->time_base, audioStream_->time_base);
    packet->stream_index = audioStream_->index;
    CheckAv(av_interleaved_write_frame(format_, packet), "writing the sound");
    audioPackets_.pop_front();
  }
}

// Empties the encoder after each send. EAGAIN means it wants more sound, EOF that it has been
// flushed. Each packet's data moves to a new packet, leaving packet_ free for the next.
void VideoFile::TakeAudioPackets() {
  for (;;) {
    const int got = avcodec_receive_packet(audio_.get(), packet_.get());
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
    CheckAv(got, "encoding the sound");
    audioPackets_.emplace_back(av_packet_alloc());
    av_packet_move_ref(audioPackets_.back().get(), packet_.get());
  }
}

void VideoFile::SendSound(const float* data, int count) {
  AVCodecContext* c = audio_.get();
  AVFrame* f = sound_.get();
  // Drops the last buffer, which the encoder may still hold a reference to, and resets the fields,
  // so all of them are set again below.
  av_frame_unref(f);
  f->format = c->sample_fmt;
  f->nb_samples = count;
  f->sample_rate = c->sample_rate;
  CheckAv(av_channel_layout_copy(&f->ch_layout, &c->ch_layout), "sound layout");
  CheckAv(av_frame_get_buffer(f, 0), "sound buffer");
  // Mono: packed and planar floats are the same bytes.
  std::memcpy(f->data[0], data, sizeof(float) * count);
  // In samples, matching the encoder's time base of one sample.
  f->pts = samplesOut_;
  samplesOut_ += count;
  CheckAv(avcodec_send_frame(c, f), "encoding the sound");
  TakeAudioPackets();
}

// Sends whole encoder frames and keeps the rest for the next call: with frames of 1024, 100
// samples waiting and 2000 new ones make two frames and leave 52.
void VideoFile::AddSamples(const float* samples, int64_t count) {
  samplesIn_ += count;
  // A frame size of 0 means the encoder takes any count.
  const int frameSize = audio_->frame_size > 0 ? audio_->frame_size : 1024;
  pending_.insert(pending_.end(), samples, samples + count);
  size_t used = 0;
  while (pending_.size() - used >= static_cast<size_t>(frameSize)) {
    SendSound(pending_.data() + used, frameSize);
    used += frameSize;
  }
  // One erase after the loop, since erasing for each frame would move the remaining samples every
  // time.
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(used));
}

void VideoFile::Finish() {
  // The flag is set before the work, so a second call does nothing even if the first one threw.
  if (finished_) return;
  finished_ = true;
  if (run_->frames > 0) encoders_->Submit(std::move(run_));
  if (!pending_.empty()) {
    // What is left is shorter than a frame; an encoder that cannot take a short last one gets it
    // filled up with silence.
    if (!(audio_->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME)) {
      pending_.resize(audio_->frame_size, 0.0f);
    }
    SendSound(pending_.data(), static_cast<int>(pending_.size()));
    pending_.clear();
  }
  // A null frame tells the encoder that no more sound comes, so it gives out what it held back.
  CheckAv(avcodec_send_frame(audio_.get(), nullptr), "ending the sound");
  TakeAudioPackets();
  while (!encoders_->empty()) WriteRuns(true);
  // No limit: sound that lasts beyond the final picture is written too.
  WriteAudioBefore(INT64_MAX);
  CheckAv(av_write_trailer(format_), "completing the video");
}

}  // namespace vextron
