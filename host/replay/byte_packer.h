// A small lossless packer for the replay's streams: an adaptive binary range
// coder over the bytes, each predicted from the byte before it. The streams'
// records are short and alike (a stick's steps, a key's few values), which
// this learns as it goes; no table is stored.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/replay/byte_codec.h"

namespace vextron {

// Appends the packed form of `size` bytes to `out`.
void PackBytes(const uint8_t* data, size_t size, Bytes& out);
// Unpacks exactly `length` bytes from the packed form; false when the packed
// bytes end before them or hold more than they did.
bool UnpackBytes(const uint8_t* data, size_t size, size_t length, Bytes& out);

}  // namespace vextron
