// Which way the picture is drawn, from the player's choice and the machine.
#include "platform/sdl/renderer_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace vextron {
namespace {

TEST(RendererChoice, PlayersChoiceThenSdlsThenTheMachine) {
  struct Case {
    const char* vextron;
    const char* sdl;
    const char* driver;
    bool gpuDevice;
    RendererKind expected;
  };
  const RendererKind gpu = RendererKind::Gpu, software = RendererKind::Software;
  const std::vector<Case> cases = {
      {nullptr, nullptr, "x11", true, gpu},
      {nullptr, nullptr, "wayland", false, software},
      {nullptr, nullptr, "offscreen", true, software},
      {nullptr, nullptr, "dummy", true, software},
      {nullptr, "software", "x11", true, software},
      {nullptr, "opengl", "x11", true, gpu},
      {"gpu", nullptr, "offscreen", false, gpu},
      {"GPU", "software", "x11", false, gpu},
      {"software", nullptr, "x11", true, software},
      {"fast", nullptr, "x11", true, gpu},  // not a choice: as if unset
      {"", nullptr, "x11", false, software},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << (c.vextron ? c.vextron : "-") << " " << (c.sdl ? c.sdl : "-") << " " << c.driver
                 << " " << c.gpuDevice);
    EXPECT_EQ(ChooseRenderer(c.vextron, c.sdl, c.driver, c.gpuDevice), c.expected);
  }
  EXPECT_TRUE(RendererForced("software"));
  EXPECT_FALSE(RendererForced("fast"));
  EXPECT_FALSE(RendererForced(nullptr));
}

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
