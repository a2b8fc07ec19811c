#include "platform/sdl/sdl_display.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace vextron {
namespace {

// The window opens at the largest whole multiple of the picture that leaves
// some of the desktop free.
constexpr double kDesktopShare = 0.85;

void InitialSize(int& width, int& height) {
  const CanvasSize canvas = CanvasFor(320, 200);
  const double shownW = canvas.width;
  const double shownH = canvas.height * kPixelAspect;
  int scale = 2;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    scale = static_cast<int>(
        std::min(usable.w * kDesktopShare / shownW, usable.h * kDesktopShare / shownH));
    scale = std::max(scale, 1);
  }
  // The height rounded up, so the width is exactly that multiple.
  width = static_cast<int>(shownW * scale);
  height = static_cast<int>(std::ceil(shownH * scale));
}

}  // namespace

SdlDisplay::SdlDisplay(const char* title, bool hidden) {
  int width = 0, height = 0;
  InitialSize(width, height);
  const Uint32 flags =
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (hidden ? SDL_WINDOW_HIDDEN : 0);
  window_.reset(SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                 height, flags));
  if (!window_) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_.get(), CanvasFor(320, 200).width, CanvasFor(320, 200).height);
  renderer_.reset(SDL_CreateRenderer(
      window_.get(), -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE));
  if (!renderer_) {
    renderer_.reset(
        SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE));
  }
  if (!renderer_) throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    rendererName_ = info.name;
    maxTexture_ = std::min(info.max_texture_width, info.max_texture_height);
  }
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderPresent(renderer_.get());
}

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
  ComposeCanvas(frame, canvas, static_cast<uint32_t*>(memory), pitch / 4);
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

void SdlDisplay::Show(const Frame& frame) {
  SDL_Renderer* renderer = renderer_.get();
  if (frame.pixels.size() < static_cast<size_t>(frame.width) * frame.height) return;
  const CanvasSize canvas = CanvasFor(frame.width, frame.height);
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
  SDL_RenderPresent(renderer);
}

void SdlDisplay::ToggleFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_.get(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace vextron
