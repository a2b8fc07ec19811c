/*
 * Turns a frame's packed 32-bit pixels into RGB bytes and has libpng write them to a stream.
 * SaveScreenshot claims the first free numbered name by creating the file, hands the stream to
 * WritePng, and keeps the file only if writing and closing both succeed.
 */
#include "platform/sdl/screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

namespace vextron {
namespace {

constexpr int kMaxNumber = 9999;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports failures by longjmp; nothing with a destructor may live
// between setjmp and the calls that can fail, so the rows are made first.
bool WriteRows(std::FILE* file, int width, int height, std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // A libpng error in a call below jumps back here with setjmp returning nonzero, so this one
  // branch frees the structs both for a failed info allocation and for later errors.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(std::FILE* file, const Frame& frame) {
  // Every pixel read below must exist; a larger buffer is accepted and its excess ignored.
  if (frame.width <= 0 || frame.height <= 0 ||
      frame.pixels.size() < static_cast<size_t>(frame.width) * frame.height) {
    return false;
  }
  std::vector<png_byte> rgb(static_cast<size_t>(frame.width) * frame.height * 3);
  for (size_t i = 0; i < rgb.size() / 3; ++i) {
    const uint32_t pixel = frame.pixels[i];
    // The top byte is dropped: 0x00AA5500 gives AA, 55, 00.
    rgb[i * 3] = static_cast<png_byte>(pixel >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(pixel >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(pixel);
  }
  std::vector<png_bytep> rows(static_cast<size_t>(frame.height));
  for (int y = 0; y < frame.height; ++y) rows[y] = &rgb[static_cast<size_t>(y) * frame.width * 3];
  // The flush brings out write errors still held back by the stream's buffer.
  return WriteRows(file, frame.width, frame.height, rows) && std::fflush(file) == 0;
}

std::string SaveScreenshot(const Frame& frame, const std::string& prefix,
                           const std::filesystem::path& directory) {
  for (int number = 1; number <= kMaxNumber; ++number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", number);
    const std::string name = prefix + digits + ".PNG";
    const std::filesystem::path path = directory / name;
    // O_EXCL: a file of that name, however it got there, is never replaced.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      // Only a taken name moves on to the next number; other errors end the search.
      if (errno == EEXIST) continue;
      return {};
    }
    std::unique_ptr<std::FILE, FileCloser> file(fdopen(fd, "wb"));
    if (!file) {
      close(fd);
      unlink(path.c_str());
      return {};
    }
    const bool written = WritePng(file.get(), frame);
    // release() keeps the deleter from closing the stream a second time, and the result counts
    // because closing can still report a failed write.
    const bool closed = std::fclose(file.release()) == 0;
    if (written && closed) return name;
    unlink(path.c_str());
    return {};
  }
  return {};
}

}  // namespace vextron
