// The window and its renderer: the adapter's picture in its border strip,
// scaled to the window at the monitor's aspect, crisp at any size. Main
// thread only.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/display_geometry.h"
#include "services/platform.h"

namespace vextron {

class SdlDisplay {
 public:
  // Throws std::runtime_error when SDL can make no window or renderer.
  SdlDisplay(const char* title, bool hidden);

  SDL_Window* window() const { return window_.get(); }
  Uint32 windowId() const { return SDL_GetWindowID(window_.get()); }
  bool vsync() const { return vsync_; }
  const std::string& rendererName() const { return rendererName_; }

  // Draws the frame (border, shift, scaling) and presents it.
  void Show(const Frame& frame);
  void ToggleFullscreen();

 private:
  struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  };
  struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  };
  struct TextureDeleter {
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };
  using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

  bool UploadCanvas(const Frame& frame, CanvasSize canvas);
  SDL_Texture* PrescaleTarget(int width, int height);

  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  bool vsync_ = false;
  std::string rendererName_;
  int maxTexture_ = 0;
  TexturePtr canvas_;  // the frame in its border, one texel per frame pixel
  CanvasSize canvasSize_;
  TexturePtr target_;  // the canvas after the whole-pixel prescale
  int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace vextron
