#include "platform/sdl/sdl_display.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/sdl/pause_mark.h"

namespace vextron {
namespace {

// The window opens at the largest whole multiple of the picture that leaves
// some of the desktop free.
constexpr double kDesktopShare = 0.85;

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER, for glGetString

// The player's size, the player's multiple, or the largest one that fits;
// never more than the desktop.
void InitialSize(const WindowSettings& options, int& width, int& height) {
  SDL_Rect usable;
  const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  if (options.windowWidth > 0 && options.windowHeight > 0) {
    width = options.windowWidth;
    height = options.windowHeight;
  } else {
    const CanvasSize canvas = CanvasFor(320, 200);
    const double shownW = canvas.width;
    const double shownH = canvas.height * kPixelAspect;
    int scale = options.windowScale > 0 ? options.windowScale : 2;
    if (options.windowScale <= 0 && known) {
      scale = static_cast<int>(
          std::min(usable.w * kDesktopShare / shownW, usable.h * kDesktopShare / shownH));
      scale = std::max(scale, 1);
    }
    // The height rounded up, so the width is exactly that multiple.
    width = static_cast<int>(shownW * scale);
    height = static_cast<int>(std::ceil(shownH * scale));
  }
  if (known) {
    width = std::min(width, usable.w);
    height = std::min(height, usable.h);
  }
}

// Without a DRM or NVIDIA device node, any GL there is runs on the CPU, and
// loading it just to find that out costs start-up time and memory.
bool GpuDevicePresent() {
  std::error_code error;
  if (std::filesystem::exists("/dev/nvidiactl", error)) return true;
  std::filesystem::directory_iterator nodes("/dev/dri", error);
  return !error && nodes != std::filesystem::directory_iterator();
}

// The GL behind the renderer just made (its context is current).
const char* GlRendererString() {
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  return getString != nullptr ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
}

bool IsPlainRgb(const SDL_Surface* surface) {
  const Uint32 format = surface->format->format;
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

SdlDisplay::SdlDisplay(const char* title, bool hidden, const WindowSettings& options)
    : fullscreenAtStart_(options.fullscreen), scanlines_(options.scanlines) {
  int width = 0, height = 0;
  InitialSize(options, width, height);
  windowedW_ = width;
  windowedH_ = height;
  kind_ = ChooseRenderer(options.renderer, SDL_GetHint(SDL_HINT_RENDER_DRIVER),
                         SDL_GetCurrentVideoDriver(), GpuDevicePresent());
  scaler_.SetScanlines(scanlines_);
  OpenWindow(title, hidden, width, height);
  if (kind_ == RendererKind::Gpu &&
      !OpenGpuRenderer(options.renderer != RendererChoice::Automatic)) {
    // The GL made the window its own: a fresh one keeps GL out of the surface.
    renderer_.reset();
    window_.reset();
    kind_ = RendererKind::Software;
    OpenWindow(title, hidden, width, height);
  }
  if (kind_ == RendererKind::Software) OpenSurface();
}

void SdlDisplay::OpenWindow(const char* title, bool hidden, int width, int height) {
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (hidden ? SDL_WINDOW_HIDDEN : 0) |
                       (fullscreenAtStart_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                 height, flags));
  if (!window_) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_.get(), CanvasFor(320, 200).width, CanvasFor(320, 200).height);
}

bool SdlDisplay::OpenGpuRenderer(bool keepSoftwareGl) {
  renderer_.reset(SDL_CreateRenderer(
      window_.get(), -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  if (!renderer_) return false;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_.get(), &info) != 0) return false;
  if (!keepSoftwareGl && std::strncmp(info.name, "opengl", 6) == 0 &&
      IsSoftwareRasteriser(GlRendererString())) {
    return false;
  }
  vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  rendererName_ = info.name;
  maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderPresent(renderer_.get());
  return true;
}

void SdlDisplay::OpenSurface() {
  // Otherwise SDL backs the surface with a renderer of its own, GL if it can.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  shared_ = X11SharedImage::ForWindow(window_.get());
  SDL_GetWindowSizeInPixels(window_.get(), &pixelW_, &pixelH_);
  SDL_Surface* surface = WindowSurface();
  if (surface == nullptr && shared_) {
    shared_.reset();
    surface = WindowSurface();
  }
  if (surface == nullptr) throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
  rendererName_ = "surface";
  vsync_ = false;
  SDL_FillRect(surface, nullptr, 0);
  SendWindowSurface(nullptr, 0);
}

SDL_Surface* SdlDisplay::WindowSurface() {
  if (!shared_) return SDL_GetWindowSurface(window_.get());
  return shared_->Surface(pixelW_, pixelH_);
}

void SdlDisplay::SendWindowSurface(const SDL_Rect* rects, int count) {
  if (shared_) {
    shared_->Send(rects, count);
  } else if (count > 0) {
    SDL_UpdateWindowSurfaceRects(window_.get(), rects, count);
  } else {
    SDL_UpdateWindowSurface(window_.get());
  }
}

void SdlDisplay::Show(const Frame& frame, bool repaint) {
  if (frame.pixels.size() < static_cast<size_t>(frame.width) * frame.height) return;
  const CanvasSize canvas = CanvasFor(frame);
  if (renderer_) {
    ShowWithRenderer(frame, canvas);
  } else {
    ShowOnSurface(frame, canvas, repaint);
  }
}

void SdlDisplay::Compose(const Frame& frame, CanvasSize canvas, uint32_t* out,
                         int pitchPixels) const {
  ComposeCanvas(frame, canvas, out, pitchPixels);
  if (pauseMark_) DrawPauseMark(canvas, frame.width, frame.border, out, pitchPixels);
}

// --- the GPU path

bool SdlDisplay::UploadCanvas(const Frame& frame, CanvasSize canvas) {
  if (!canvas_ || canvas.width != canvasSize_.width || canvas.height != canvasSize_.height) {
    canvas_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888,
                                    SDL_TEXTUREACCESS_STREAMING, canvas.width, canvas.height));
    if (!canvas_) return false;
    SDL_SetTextureBlendMode(canvas_.get(), SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(canvas_.get(), SDL_ScaleModeNearest);
    canvasSize_ = canvas;
  }
  void* memory = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(canvas_.get(), nullptr, &memory, &pitch) != 0) return false;
  // SDL's pitch is in bytes and always a whole number of 32-bit pixels here.
  Compose(frame, canvas, static_cast<uint32_t*>(memory), pitch / 4);
  SDL_UnlockTexture(canvas_.get());
  return true;
}

SDL_Texture* SdlDisplay::PrescaleTarget(int width, int height) {
  if (target_ && width == targetWidth_ && height == targetHeight_) return target_.get();
  target_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_TARGET, width, height));
  if (!target_) return nullptr;
  SDL_SetTextureBlendMode(target_.get(), SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(target_.get(), SDL_ScaleModeLinear);
  targetWidth_ = width;
  targetHeight_ = height;
  return target_.get();
}

void SdlDisplay::ShowWithRenderer(const Frame& frame, CanvasSize canvas) {
  SDL_Renderer* renderer = renderer_.get();
  if (!UploadCanvas(frame, canvas)) return;
  int outputW = 0, outputH = 0;
  if (SDL_GetRendererOutputSize(renderer, &outputW, &outputH) != 0) return;
  const DisplayLayout layout = FitCanvas(outputW, outputH, canvas, frame.width, maxTexture_);
  const SDL_Rect dest{layout.dest.x, layout.dest.y, layout.dest.w, layout.dest.h};

  SDL_Texture* shown = canvas_.get();
  if (SDL_RenderTargetSupported(renderer)) {
    SDL_Texture* target =
        PrescaleTarget(canvas.width * layout.prescaleX, canvas.height * layout.prescaleY);
    if (target != nullptr && SDL_SetRenderTarget(renderer, target) == 0) {
      SDL_RenderCopy(renderer, canvas_.get(), nullptr, nullptr);
      SDL_SetRenderTarget(renderer, nullptr);
      shown = target;
    }
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, shown, nullptr, &dest);
  if (scanlines_) DrawScanlines(layout.dest);
  SDL_RenderPresent(renderer);
}

// The same rows as the surface path darkens, blended over the picture.
void SdlDisplay::DrawScanlines(const DisplayRect& dest) {
  rects_.clear();
  for (int y = 1; y < dest.h; y += 2) rects_.push_back({dest.x, dest.y + y, dest.w, 1});
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, kScanlineDarkening);
  SDL_RenderFillRects(renderer_.get(), rects_.data(), static_cast<int>(rects_.size()));
  SDL_SetRenderDrawBlendMode(renderer_.get(), SDL_BLENDMODE_NONE);
}

// --- the surface path

SDL_Surface* SdlDisplay::DrawingSurface(SDL_Surface* window, bool& fresh) {
  fresh = window != surface_ || window->w != surfaceW_ || window->h != surfaceH_;
  surface_ = window;
  surfaceW_ = window->w;
  surfaceH_ = window->h;
  if (IsPlainRgb(window)) {
    shadow_.reset();
    return window;
  }
  if (!shadow_ || shadow_->w != window->w || shadow_->h != window->h) {
    shadow_.reset(
        SDL_CreateRGBSurfaceWithFormat(0, window->w, window->h, 32, SDL_PIXELFORMAT_RGB888));
    fresh = true;
  }
  return shadow_.get();
}

void SdlDisplay::ShowOnSurface(const Frame& frame, CanvasSize canvas, bool repaint) {
  // Whatever leaves before the update leaves the canvas a frame behind.
  const std::optional<CanvasPlace> held = std::exchange(canvasHolds_, std::nullopt);
  SDL_Surface* window = WindowSurface();
  if (window == nullptr) return;
  bool fresh = false;
  SDL_Surface* target = DrawingSurface(window, fresh);
  if (target == nullptr) return;
  const DisplayLayout layout = FitCanvas(target->w, target->h, canvas, frame.width);
  const DisplayRect& dest = layout.dest;
  if (dest.w <= 0 || dest.h <= 0) return;
  // A canvas of another shape (a shift, the 80-column screen) leaves parts of
  // the old place outside the new one.
  if (dest != drawnDest_) fresh = true;
  drawnDest_ = dest;
  scaler_.Prepare(canvas, layout);
  if (fresh) {
    SDL_FillRect(target, nullptr, 0);  // the letterbox
    scaler_.Invalidate();
  }
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  uint32_t* origin = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(target->pixels) +
                                                 static_cast<ptrdiff_t>(dest.y) * target->pitch) +
                     dest.x;
  // The canvas stays from picture to picture, and only what differs from
  // the last frame is written and scaled again; the pause mark is drawn on a
  // canvas composed whole, and the scaler then finds the changes itself.
  canvasPixels_.resize(static_cast<size_t>(canvas.width) * canvas.height);
  const std::vector<DisplayRect>* changed = nullptr;
  if (pauseMark_) {
    Compose(frame, canvas, canvasPixels_.data(), canvas.width);
    changed = &scaler_.Scale(canvasPixels_.data(), origin, target->pitch / 4);
  } else {
    // The frame's own changed rows count where the canvas holds the frame
    // shown before it, at the same place in the same border.
    UpdateCanvas(frame, canvas, canvasPixels_.data(), canvasChanges_, held == PlaceOf(frame));
    canvasHolds_ = PlaceOf(frame);
    changed = &scaler_.Scale(canvasPixels_.data(), canvasChanges_, origin, target->pitch / 4);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);

  if (fresh || repaint) {
    if (target != window) SDL_BlitSurface(target, nullptr, window, nullptr);
    SendWindowSurface(nullptr, 0);
    return;
  }
  if (changed->empty()) return;
  rects_.clear();
  for (const DisplayRect& rect : *changed)
    rects_.push_back({dest.x + rect.x, dest.y + rect.y, rect.w, rect.h});
  if (target != window) {
    for (SDL_Rect rect : rects_) SDL_BlitSurface(target, &rect, window, &rect);
  }
  SendWindowSurface(rects_.data(), static_cast<int>(rects_.size()));
}

bool SdlDisplay::Fullscreen() const {
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlDisplay::ToggleFullscreen() {
  if (!Fullscreen()) {
    SDL_SetWindowFullscreen(window_.get(), SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_SetWindowFullscreen(window_.get(), 0);
  // Back to the size it had, also where SDL's idea of it stayed at the
  // desktop's (an X server without a window manager).
  SDL_SetWindowSize(window_.get(), windowedW_, windowedH_);
}

void SdlDisplay::NoteResized(int width, int height) {
  SDL_GetWindowSizeInPixels(window_.get(), &pixelW_, &pixelH_);
  // SDL's own size follows full screen even where no window manager made the
  // window any bigger; only sizes reported out of full screen are the
  // window's.
  if (Fullscreen() || width <= 0 || height <= 0) return;
  windowedW_ = width;
  windowedH_ = height;
}

}  // namespace vextron
