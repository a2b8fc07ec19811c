// The window and what draws in it: the adapter's picture in its border
// strip, scaled to the window at the monitor's aspect, crisp at any size.
// With a GPU, SDL's renderer scales it; without one, the picture is scaled
// on the CPU straight into the window's surface. Main thread only, but for
// Show where ShowsFromAnyThread: the caller then keeps Show, SetPauseMark,
// NoteResized and NoteFrameSkipped from overlapping.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/canvas_scaler.h"
#include "platform/sdl/display_geometry.h"
#include "platform/sdl/renderer_choice.h"
#include "platform/sdl/window_settings.h"
#include "platform/sdl/x11_shared_image.h"
#include "services/platform.h"

namespace vextron {

class SdlDisplay {
 public:
  // Throws std::runtime_error when SDL can make no window or renderer.
  // The options give the window's size, full screen, the renderer and the
  // scanlines.
  SdlDisplay(const char* title, bool hidden, const WindowSettings& options);

  SDL_Window* window() const { return window_.get(); }
  Uint32 windowId() const { return SDL_GetWindowID(window_.get()); }
  bool vsync() const { return vsync_; }
  const std::string& rendererName() const { return rendererName_; }
  RendererKind kind() const { return kind_; }

  // Draws the frame (border, shift, scaling) and presents it. `repaint`:
  // the window lost its contents (exposed, resized), so all of it is sent.
  void Show(const Frame& frame, bool repaint);
  // True when Show touches no SDL video state: the picture goes over our own
  // X connection, so the program's thread may show its pictures itself.
  bool ShowsFromAnyThread() const { return shared_ != nullptr && !renderer_; }
  // A picture was not shown: the next one's changed rows do not tell what
  // changed since the canvas was drawn.
  void NoteFrameSkipped() { canvasHolds_.reset(); }
  void ToggleFullscreen();
  // Shows the paused machine's mark in the border from the next Show on.
  void SetPauseMark(bool shown) { pauseMark_ = shown; }
  bool Fullscreen() const;
  // The window's size as reported by SDL_WINDOWEVENT_SIZE_CHANGED (main
  // thread).
  void NoteResized(int width, int height);
  // The window's size out of full screen (what full screen returns to).
  int windowedWidth() const { return windowedW_; }
  int windowedHeight() const { return windowedH_; }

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
  struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
  };
  using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;

  void OpenWindow(const char* title, bool hidden, int width, int height);
  bool OpenGpuRenderer(bool keepSoftwareGl);
  void OpenSurface();
  // The frame in its border, with the pause mark when it is due.
  void Compose(const Frame& frame, CanvasSize canvas, uint32_t* out, int pitchPixels) const;

  // The GPU path.
  void ShowWithRenderer(const Frame& frame, CanvasSize canvas);
  bool UploadCanvas(const Frame& frame, CanvasSize canvas);
  SDL_Texture* PrescaleTarget(int width, int height);
  void DrawScanlines(const DisplayRect& dest);

  // The surface path.
  void ShowOnSurface(const Frame& frame, CanvasSize canvas, bool repaint);
  SDL_Surface* DrawingSurface(SDL_Surface* window, bool& fresh);
  // The window's picture: our shared image on X11, else SDL's window surface.
  SDL_Surface* WindowSurface();
  // Shows these rectangles of WindowSurface() (all of it for none).
  void SendWindowSurface(const SDL_Rect* rects, int count);

  std::unique_ptr<SDL_Window, WindowDeleter> window_;
  // Declared after the window, so it goes first: its last requests still
  // name the window.
  std::unique_ptr<X11SharedImage> shared_;
  // The window's size in pixels as the main thread last learnt it, for a
  // Show on another thread.
  int pixelW_ = 0, pixelH_ = 0;
  bool fullscreenAtStart_ = false;
  bool scanlines_ = false;
  int windowedW_ = 0, windowedH_ = 0;
  RendererKind kind_ = RendererKind::Software;
  bool vsync_ = false;
  std::string rendererName_;
  bool pauseMark_ = false;

  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
  int maxTexture_ = 0;
  TexturePtr canvas_;  // the frame in its border, one texel per frame pixel
  CanvasSize canvasSize_;
  TexturePtr target_;  // the canvas after the whole-pixel prescale
  int targetWidth_ = 0, targetHeight_ = 0;

  std::vector<uint32_t> canvasPixels_;  // the frame in its border, on the CPU
  CanvasChanges canvasChanges_;         // what the last update wrote
  // The place of the last frame shown, where canvasPixels_ holds it and
  // nothing else.
  std::optional<CanvasPlace> canvasHolds_;
  CanvasScaler scaler_;
  SDL_Surface* surface_ = nullptr;  // the window's, as last drawn on (not ours to free)
  int surfaceW_ = 0, surfaceH_ = 0;
  DisplayRect drawnDest_;  // where the canvas was last scaled to
  // Drawn on instead when the window's surface is not 32-bit RGB, then blitted.
  std::unique_ptr<SDL_Surface, SurfaceDeleter> shadow_;
  std::vector<SDL_Rect> rects_;
};

}  // namespace vextron
