// The window's picture in memory shared with the X server, sent over a
// connection of our own. SDL's window surface waits for the server after
// every picture (a round trip the main thread sleeps through and wakes
// for); here the server's note that it has read the picture is looked for
// only before the next one is drawn, by when it has long come, and it comes
// on a connection the main thread's sleep does not watch. A small picture,
// as most in play are, goes in the request itself and needs no note. One
// thread at a time.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

namespace vextron {

class X11SharedImage {
 public:
  // Null unless the window is on a local X server with shared memory and
  // its visual is 24-bit 0x00RRGGBB in 32-bit pixels, which the server
  // copies without converting (a 32-bit visual would take our zero alpha).
  static std::unique_ptr<X11SharedImage> ForWindow(SDL_Window* window);
  ~X11SharedImage();
  X11SharedImage(const X11SharedImage&) = delete;
  X11SharedImage& operator=(const X11SharedImage&) = delete;

  // The picture to draw on, width x height, RGB888, once the server has read
  // all that was sent of it. A new size makes a new picture (of unknown
  // content). Null if none could be made.
  SDL_Surface* Surface(int width, int height);
  // Sends these rectangles of the picture (the whole of it for none).
  void Send(const SDL_Rect* rects, int count);

  struct Library;  // the Xlib and Xext functions used

 private:
  X11SharedImage() = default;
  bool Make(int width, int height);
  void Release();
  void WaitUntilRead();

  std::unique_ptr<const Library> x_;
  void* display_ = nullptr;  // our own connection
  unsigned long window_ = 0;
  void* visual_ = nullptr;
  int depth_ = 0;
  void* gc_ = nullptr;
  int completionType_ = 0;
  void* image_ = nullptr;  // XImage
  struct Segment;
  std::unique_ptr<Segment> segment_;
  SDL_Surface* surface_ = nullptr;
  std::vector<SDL_Rect> clipped_;
  int unread_ = 0;  // pictures sent whose reading the server has not confirmed
};

}  // namespace vextron
