#include "host/replay/byte_packer.h"

#include <memory>

namespace vextron {
namespace {

constexpr int kProbabilityBits = 11;
constexpr uint32_t kOne = 1u << kProbabilityBits;
constexpr int kAdaptShift = 4;
constexpr uint32_t kTop = 1u << 24;

// The probability of a 0 at each node of a byte's bit tree, after each byte.
struct Model {
  uint16_t p[256][256];
  void Reset() {
    for (auto& context : p) {
      for (uint16_t& probability : context) probability = kOne / 2;
    }
  }
};

// One model a thread, set afresh for every run of bytes: the recorder packs
// three runs at every write, and a fresh 128 KiB each time cost more in
// mapping and page faults than the packing itself.
Model& FreshModel() {
  thread_local const std::unique_ptr<Model> model = std::make_unique<Model>();
  model->Reset();
  return *model;
}

class Encoder {
 public:
  explicit Encoder(Bytes& out) : out_(out) {}
  void Bit(uint16_t& probability, int bit) {
    const uint32_t bound = (range_ >> kProbabilityBits) * probability;
    if (bit == 0) {
      range_ = bound;
      probability = static_cast<uint16_t>(probability + ((kOne - probability) >> kAdaptShift));
    } else {
      low_ += bound;
      range_ -= bound;
      probability = static_cast<uint16_t>(probability - (probability >> kAdaptShift));
    }
    while (range_ < kTop) {
      range_ <<= 8;
      ShiftLow();
    }
  }
  void Finish() {
    for (int i = 0; i < 5; ++i) ShiftLow();
  }

 private:
  // Bytes wait in `cache_` until a carry can no longer reach them.
  void ShiftLow() {
    if (static_cast<uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
      const auto carry = static_cast<uint8_t>(low_ >> 32);
      uint8_t pending = cache_;
      do {
        out_.push_back(static_cast<uint8_t>(pending + carry));
        pending = 0xFF;
      } while (--cacheSize_ != 0);
      cache_ = static_cast<uint8_t>(low_ >> 24);
    }
    ++cacheSize_;
    low_ = (low_ & 0x00FFFFFFu) << 8;
  }

  Bytes& out_;
  uint64_t low_ = 0;
  uint32_t range_ = 0xFFFFFFFFu;
  uint8_t cache_ = 0;
  uint64_t cacheSize_ = 1;
};

class Decoder {
 public:
  Decoder(const uint8_t* data, size_t size) : data_(data), size_(size) {
    for (int i = 0; i < 5; ++i) code_ = (code_ << 8) | Next();
  }
  int Bit(uint16_t& probability) {
    const uint32_t bound = (range_ >> kProbabilityBits) * probability;
    int bit;
    if (code_ < bound) {
      range_ = bound;
      probability = static_cast<uint16_t>(probability + ((kOne - probability) >> kAdaptShift));
      bit = 0;
    } else {
      code_ -= bound;
      range_ -= bound;
      probability = static_cast<uint16_t>(probability - (probability >> kAdaptShift));
      bit = 1;
    }
    while (range_ < kTop) {
      range_ <<= 8;
      code_ = (code_ << 8) | Next();
    }
    return bit;
  }
  // The encoder's last bytes are all read, and none beyond them.
  bool Exact() const { return position_ == size_; }
  bool Overran() const { return position_ > size_; }

 private:
  uint32_t Next() { return position_ < size_ ? data_[position_++] : (++position_, 0u); }

  const uint8_t* data_;
  size_t size_;
  size_t position_ = 0;
  uint32_t code_ = 0;
  uint32_t range_ = 0xFFFFFFFFu;
};

}  // namespace

void PackBytes(const uint8_t* data, size_t size, Bytes& out) {
  if (size == 0) return;
  Model* const model = &FreshModel();
  Encoder encoder(out);
  uint8_t before = 0;
  for (size_t i = 0; i < size; ++i) {
    uint16_t* tree = model->p[before];
    unsigned node = 1;
    for (int shift = 7; shift >= 0; --shift) {
      const int bit = (data[i] >> shift) & 1;
      encoder.Bit(tree[node], bit);
      node = node * 2 + static_cast<unsigned>(bit);
    }
    before = data[i];
  }
  encoder.Finish();
}

bool UnpackBytes(const uint8_t* data, size_t size, size_t length, Bytes& out) {
  out.clear();
  if (length == 0) return size == 0;
  if (size < 5) return false;
  out.reserve(length);
  Model* const model = &FreshModel();
  Decoder decoder(data, size);
  uint8_t before = 0;
  for (size_t i = 0; i < length; ++i) {
    uint16_t* tree = model->p[before];
    unsigned node = 1;
    while (node < 256) node = node * 2 + static_cast<unsigned>(decoder.Bit(tree[node]));
    before = static_cast<uint8_t>(node - 256);
    out.push_back(before);
    if (decoder.Overran()) return false;
  }
  return decoder.Exact();
}

}  // namespace vextron
