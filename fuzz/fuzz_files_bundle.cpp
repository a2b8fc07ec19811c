// The player's files bundle over arbitrary bytes: the reader refuses with a
// reason or gives only files a player's folder holds, which write back to a
// bundle that reads the same; every accepted file is then checked as an
// import checks it, which leaves the current folder and the temporary
// folder as they were. With the first byte odd the checksum is made right
// first, so the fuzzer reaches the files and their checks.
#include <stdlib.h>

#include "fuzz/fuzz_support.h"
#include "host/carry/carried_files.h"

namespace {

size_t TemporaryEntries() {
  std::error_code error;
  size_t count = 0;
  for (auto it = std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    ++count;
  }
  return count;
}

}  // namespace

// The checks make their scratch folders in a temporary folder of this
// process's own, so other programs' temporary files cannot change the count.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = (std::filesystem::temp_directory_path() / "fuzz-bundle-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) std::abort();
  ::setenv("TMPDIR", folder.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vextron;
  if (size == 0) return 0;
  Bytes bytes(data + 1, data + size);
  if ((data[0] & 1) && bytes.size() >= 4) {
    const uint32_t crc = Crc32(bytes.data(), bytes.size() - 4);
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + i] = static_cast<uint8_t>(crc >> (8 * i));
  }
  std::vector<BundleFile> files;
  try {
    files = DecodeBundle(bytes);
  } catch (const BundleError& refused) {
    if (std::string_view(refused.what()).empty()) std::abort();
    return 0;
  }
  for (const BundleFile& file : files) {
    if (!CarriedFileName(file.name)) std::abort();
  }
  if (DecodeBundle(EncodeBundle(files)) != files) std::abort();

  const std::filesystem::path here = std::filesystem::current_path();
  const size_t entries = TemporaryEntries();
  FirstProblem(files);
  if (std::filesystem::current_path() != here || TemporaryEntries() != entries) std::abort();
  return 0;
}
