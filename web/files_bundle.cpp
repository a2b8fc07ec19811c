// The page's Export and Import of the player's files: the same bundle as
// the launcher's export-files and import-files (host/carry/), made from and
// put into the page's player folder. Part of the page's entry, beside
// web/main.cpp: the page calls these between two pictures, while the
// program sleeps, and its folder lock is already the page's.
#include <emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "host/carry/carried_files.h"
#include "services/os/os.h"

namespace vextron {
namespace {

constexpr const char* kPlayerFolder = "/vextron";

// The last call's message, for vextron_files_message.
std::string message;

int Say(std::string text, int result) {
  message = std::move(text);
  return result;
}

// Writes a file whole as os::WriteFileWhole does, but without its fsync: in
// the page an fsync on the player's folder writes IndexedDB back by waiting
// (Asyncify), which a call from the page between two pictures must not. The
// rename starts the page's own write-back, which checks what it stored.
int WriteWithoutSync(const std::string& folder, const std::string& name, const std::string& bytes) {
  static unsigned serial = 0;
  const std::string temporary =
      folder + "/." + name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = 0;
  for (size_t done = 0; done < bytes.size() && error == 0;) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0) error = errno;
    if (wrote > 0) done += static_cast<size_t>(wrote);
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), (folder + "/" + name).c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

// The bundle at `path` read and every file in it checked; "" or why not.
std::string ReadBundle(const char* path, std::vector<BundleFile>& files) {
  const os::SmallFile read = os::ReadSmallFile(path, kMaxBundleBytes);
  if (read.status != os::SmallFile::Status::Read) {
    return read.status == os::SmallFile::Status::Missing ? "it is not there" : read.reason;
  }
  CheckedBundle checked = CheckBundle(read.bytes);
  files = std::move(checked.files);
  return checked.problem;
}

std::string Refusal(const char* name, const std::string& problem) {
  return "The file " + std::string(name) + " cannot be imported: " + problem +
         ". Nothing was changed.";
}

}  // namespace
}  // namespace vextron

using namespace vextron;

// The message of the last call below, in plain words for the page.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vextron_files_message() { return message.c_str(); }

// Writes the bundle of the player's files to `path` (a file of the page's
// memory, which the page then offers as a download). 1 when written, the
// message saying what it holds and what was left out; 0 when not, the
// message saying why.
extern "C" EMSCRIPTEN_KEEPALIVE int vextron_export_files(const char* path) {
  const GatheredFiles gathered = GatherFiles(kPlayerFolder);
  Bytes bundle;
  try {
    bundle = EncodeBundle(gathered.files);
  } catch (const BundleError& error) {
    return Say(std::string("The files could not be exported: ") + error.what() + ".", 0);
  }
  const std::string file(path);
  const size_t slash = file.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash);
  const int written =
      WriteWithoutSync(folder, file.substr(slash + 1), std::string(bundle.begin(), bundle.end()));
  if (written != 0) {
    return Say("The files could not be exported: " + os::ErrorText(written) + ".", 0);
  }
  std::string said = "Exported " + CountsText(CountFiles(gathered.files)) + ".";
  for (const std::string& problem : gathered.leftOut) said += "\nLeft out " + problem + ".";
  return Say(said, 1);
}

// Reads and checks the bundle at `path` (`name` is the player's name of it)
// without changing anything: 1 when it can be imported, the message the
// question to confirm; 0 when refused, the message naming the file and why.
extern "C" EMSCRIPTEN_KEEPALIVE int vextron_check_files(const char* path, const char* name) {
  std::vector<BundleFile> files;
  if (const std::string problem = ReadBundle(path, files); !problem.empty()) {
    return Say(Refusal(name, problem), 0);
  }
  return Say(ImportQuestion("in this browser", name, files), 1);
}

// Checks the bundle at `path` again and puts its files in place, each whole
// through a rename (which the page writes back to its storage). 1 when
// done; 0 when refused (nothing changed) or stopped (the message says
// which files are in place).
extern "C" EMSCRIPTEN_KEEPALIVE int vextron_import_files(const char* path, const char* name) {
  std::vector<BundleFile> files;
  if (const std::string problem = ReadBundle(path, files); !problem.empty()) {
    return Say(Refusal(name, problem), 0);
  }
  if (const std::string stopped = PutFiles(kPlayerFolder, files, WriteWithoutSync);
      !stopped.empty()) {
    return Say("The import stopped at " + stopped +
                   ": the files before it are replaced, the others are as they were.",
               0);
  }
  return Say("Imported " + CountsText(CountFiles(files)) + " from " + name + ".", 1);
}
