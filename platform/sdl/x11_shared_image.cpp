#include "platform/sdl/x11_shared_image.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <string>

#include "platform/sdl/x11_symbols.h"

namespace vextron {

struct X11SharedImage::Library {
  decltype(&XOpenDisplay) openDisplay = nullptr;
  decltype(&XCloseDisplay) closeDisplay = nullptr;
  decltype(&XSync) sync = nullptr;
  decltype(&XFlush) flush = nullptr;
  decltype(&XPending) pending = nullptr;
  decltype(&XNextEvent) nextEvent = nullptr;
  decltype(&XGetWindowAttributes) getWindowAttributes = nullptr;
  decltype(&XCreateGC) createGc = nullptr;
  decltype(&XFreeGC) freeGc = nullptr;
  decltype(&XSetErrorHandler) setErrorHandler = nullptr;
  decltype(&XShmQueryExtension) shmQueryExtension = nullptr;
  decltype(&XShmGetEventBase) shmGetEventBase = nullptr;
  decltype(&XShmCreateImage) shmCreateImage = nullptr;
  decltype(&XShmAttach) shmAttach = nullptr;
  decltype(&XShmDetach) shmDetach = nullptr;
  decltype(&XShmPutImage) shmPutImage = nullptr;
  decltype(&XPutImage) putImage = nullptr;

  bool Load() {
    return LoadSymbol(kXlibName, "XOpenDisplay", openDisplay) &&
           LoadSymbol(kXlibName, "XCloseDisplay", closeDisplay) &&
           LoadSymbol(kXlibName, "XSync", sync) && LoadSymbol(kXlibName, "XFlush", flush) &&
           LoadSymbol(kXlibName, "XPending", pending) &&
           LoadSymbol(kXlibName, "XNextEvent", nextEvent) &&
           LoadSymbol(kXlibName, "XGetWindowAttributes", getWindowAttributes) &&
           LoadSymbol(kXlibName, "XCreateGC", createGc) &&
           LoadSymbol(kXlibName, "XFreeGC", freeGc) &&
           LoadSymbol(kXlibName, "XSetErrorHandler", setErrorHandler) &&
           LoadSymbol(kXextName, "XShmQueryExtension", shmQueryExtension) &&
           LoadSymbol(kXextName, "XShmGetEventBase", shmGetEventBase) &&
           LoadSymbol(kXextName, "XShmCreateImage", shmCreateImage) &&
           LoadSymbol(kXextName, "XShmAttach", shmAttach) &&
           LoadSymbol(kXextName, "XShmDetach", shmDetach) &&
           LoadSymbol(kXextName, "XShmPutImage", shmPutImage) &&
           LoadSymbol(kXlibName, "XPutImage", putImage);
  }
};

struct X11SharedImage::Segment {
  XShmSegmentInfo info{};
  bool attached = false;
};

namespace {

Display* AsDisplay(void* display) { return static_cast<Display*>(display); }
XImage* AsImage(void* image) { return static_cast<XImage*>(image); }

// Shared memory works only with a server on this machine.
bool IsLocal(const char* name) {
  return name != nullptr && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

// The attach fails where the server cannot see our memory (another machine
// behind a local name, another IPC namespace); Xlib reports that as an error
// to a handler, which is the process's one.
bool attachFailed = false;
int NoteAttachError(Display* /*display*/, XErrorEvent* /*error*/) {
  attachFailed = true;
  return 0;
}

// How long one look for the server's note waits before it looks again.
constexpr int kReadLookMillis = 100;

// Pictures up to this many pixels (32 KB) go in the request itself: the
// server then sends no note, which saves it more than the copy through the
// socket costs us.
constexpr long kCopiedPixelsAtMost = 8 * 1024;

}  // namespace

std::unique_ptr<X11SharedImage> X11SharedImage::ForWindow(SDL_Window* window) {
  const std::optional<X11Window> x11 = X11WindowOf(window);
  if (!x11) return nullptr;
  Display* sdlDisplay = static_cast<Display*>(x11->display);
  if (!IsLocal(DisplayString(sdlDisplay))) return nullptr;
  // Looked up for each window: SDL may unload Xlib when it quits and load it
  // elsewhere when it starts again.
  auto library = std::make_unique<Library>();
  if (!library->Load()) return nullptr;
  const Library& x = *library;

  // The window exists at the server before another connection names it.
  x.sync(sdlDisplay, False);
  Display* display = x.openDisplay(DisplayString(sdlDisplay));
  if (display == nullptr) return nullptr;
  std::unique_ptr<X11SharedImage> image(new X11SharedImage);
  image->x_ = std::move(library);
  image->display_ = display;
  image->window_ = x11->window;
  XWindowAttributes attributes;
  if (!x.shmQueryExtension(display) ||
      x.getWindowAttributes(display, x11->window, &attributes) == 0 ||
      attributes.visual == nullptr || attributes.depth != 24 ||
      attributes.visual->red_mask != 0xFF0000 || attributes.visual->green_mask != 0x00FF00 ||
      attributes.visual->blue_mask != 0x0000FF) {
    return nullptr;
  }
  image->visual_ = attributes.visual;
  image->depth_ = attributes.depth;
  image->completionType_ = x.shmGetEventBase(display) + ShmCompletion;
  image->gc_ = x.createGc(display, x11->window, 0, nullptr);
  if (image->gc_ == nullptr) return nullptr;
  // One small picture tries what every later one needs.
  if (!image->Make(1, 1)) return nullptr;
  return image;
}

X11SharedImage::~X11SharedImage() {
  Release();
  if (gc_ != nullptr) x_->freeGc(AsDisplay(display_), static_cast<GC>(gc_));
  x_->closeDisplay(AsDisplay(display_));  // after every request went
}

bool X11SharedImage::Make(int width, int height) {
  Release();
  Display* display = AsDisplay(display_);
  auto segment = std::make_unique<Segment>();
  XImage* image = x_->shmCreateImage(
      display, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap, nullptr,
      &segment->info, static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (image == nullptr) return false;
  const bool littleEndian = SDL_BYTEORDER == SDL_LIL_ENDIAN;
  if (image->bits_per_pixel != 32 || (image->byte_order == LSBFirst) != littleEndian) {
    XDestroyImage(image);
    return false;
  }
  segment->info.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  if (segment->info.shmid < 0) {
    XDestroyImage(image);
    return false;
  }
  void* memory = shmat(segment->info.shmid, nullptr, 0);
  if (memory == reinterpret_cast<void*>(-1)) {
    shmctl(segment->info.shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    return false;
  }
  segment->info.shmaddr = image->data = static_cast<char*>(memory);
  segment->info.readOnly = True;
  attachFailed = false;
  XErrorHandler previous = x_->setErrorHandler(NoteAttachError);
  const bool asked = x_->shmAttach(display, &segment->info) != 0;
  x_->sync(display, False);
  x_->setErrorHandler(previous);
  // Gone once both sides let go.
  shmctl(segment->info.shmid, IPC_RMID, nullptr);
  segment->attached = asked && !attachFailed;
  image_ = image;
  segment_ = std::move(segment);
  if (!segment_->attached) {
    Release();
    return false;
  }
  surface_ = SDL_CreateRGBSurfaceWithFormatFrom(image->data, width, height, 32,
                                                image->bytes_per_line, SDL_PIXELFORMAT_RGB888);
  if (surface_ == nullptr) {
    Release();
    return false;
  }
  return true;
}

void X11SharedImage::Release() {
  WaitUntilRead();
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  if (segment_) {
    // The server lets go after what it was sent; ours can go at once.
    if (segment_->attached) x_->shmDetach(AsDisplay(display_), &segment_->info);
    shmdt(segment_->info.shmaddr);
    segment_.reset();
  }
  if (image_ != nullptr) {
    AsImage(image_)->data = nullptr;  // the segment's, not the image's
    XDestroyImage(AsImage(image_));
    image_ = nullptr;
  }
}

void X11SharedImage::WaitUntilRead() {
  Display* display = AsDisplay(display_);
  while (unread_ > 0) {
    // Everything the server sent is read, and only its notes count.
    while (x_->pending(display) > 0) {
      XEvent event;
      x_->nextEvent(display, &event);
      if (event.type == completionType_ && unread_ > 0) --unread_;
    }
    if (unread_ == 0) break;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    if (poll(&connection, 1, kReadLookMillis) < 0 ||
        (connection.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
      unread_ = 0;  // the server is gone: nothing reads the picture any more
    }
  }
}

SDL_Surface* X11SharedImage::Surface(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  WaitUntilRead();
  if (surface_ == nullptr || surface_->w != width || surface_->h != height) {
    if (!Make(width, height)) return nullptr;
  }
  return surface_;
}

void X11SharedImage::Send(const SDL_Rect* rects, int count) {
  if (surface_ == nullptr) return;
  const SDL_Rect whole{0, 0, surface_->w, surface_->h};
  if (count <= 0) {
    rects = &whole;
    count = 1;
  }
  clipped_.clear();
  for (int i = 0; i < count; ++i) {
    SDL_Rect rect;
    if (SDL_IntersectRect(&rects[i], &whole, &rect) == SDL_TRUE) clipped_.push_back(rect);
  }
  if (clipped_.empty()) return;
  Display* display = AsDisplay(display_);
  long pixels = 0;
  for (const SDL_Rect& rect : clipped_) pixels += static_cast<long>(rect.w) * rect.h;
  if (pixels <= kCopiedPixelsAtMost) {
    // Copied into the request now, so the picture may change at once.
    for (const SDL_Rect& rect : clipped_) {
      x_->putImage(display, window_, static_cast<GC>(gc_), AsImage(image_), rect.x, rect.y, rect.x,
                   rect.y, static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h));
    }
    x_->flush(display);
    return;
  }
  for (const SDL_Rect& rect : clipped_) {
    // The server's note after the last request says it has read them all.
    x_->shmPutImage(display, window_, static_cast<GC>(gc_), AsImage(image_), rect.x, rect.y, rect.x,
                    rect.y, static_cast<unsigned>(rect.w), static_cast<unsigned>(rect.h),
                    &rect == &clipped_.back() ? True : False);
  }
  ++unread_;
  x_->flush(display);
}

}  // namespace vextron
