// Which way the picture is drawn, from the player's choice and the machine.
#include "platform/sdl/renderer_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace vextron {
namespace {

// The first source with a say wins: an explicit choice, then the renderer named for SDL, then the
// video driver and the GPU device.
TEST(RendererChoice, PlayersChoiceThenSdlsThenTheMachine) {
  struct Case {
    RendererChoice choice;
    // Null when no renderer is named for SDL.
    const char* sdl;
    const char* driver;
    bool gpuDevice;
    RendererKind expected;
  };
  const RendererKind gpu = RendererKind::Gpu, software = RendererKind::Software;
  const RendererChoice automatic = RendererChoice::Automatic;
  // An explicit Gpu holds even against SDL's software and with no device. Under Automatic the
  // offscreen and dummy drivers give software although a device is there, since they show no
  // window on a screen.
  const std::vector<Case> cases = {
      {automatic, nullptr, "x11", true, gpu},
      {automatic, nullptr, "wayland", false, software},
      {automatic, nullptr, "offscreen", true, software},
      {automatic, nullptr, "dummy", true, software},
      {automatic, "software", "x11", true, software},
      {automatic, "opengl", "x11", true, gpu},
      {RendererChoice::Gpu, nullptr, "offscreen", false, gpu},
      {RendererChoice::Gpu, "software", "x11", false, gpu},
      {RendererChoice::Software, nullptr, "x11", true, software},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.choice) << " " << (c.sdl ? c.sdl : "-")
                                      << " " << c.driver << " " << c.gpuDevice);
    EXPECT_EQ(ChooseRenderer(c.choice, c.sdl, c.driver, c.gpuDevice), c.expected);
  }
}

// Names come with versions and vector widths, as in the llvmpipe row, so comparing whole names
// would miss them. A null name is valid input and counts as not software.
TEST(RendererChoice, RecognisesRasterisersOnTheCpu) {
  struct Case {
    const char* renderer;
    bool software;
  };
  for (const Case& c : std::vector<Case>{{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
                                         {"softpipe", true},
                                         {"Software Rasterizer", true},
                                         {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                                         {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
                                         {nullptr, false}}) {
    EXPECT_EQ(IsSoftwareRasteriser(c.renderer), c.software) << (c.renderer ? c.renderer : "null");
  }
}

}  // namespace
}  // namespace vextron
