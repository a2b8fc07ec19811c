// Suites whose runs must agree on every headless pacing: the visible one (the
// reference), the hidden one of the fuzz targets and the window's bursts.
#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"

namespace vextron::testing {

inline const char* PacingName(const ::testing::TestParamInfo<HeadlessPacing>& info) {
  switch (info.param) {
    case HeadlessPacing::Visible: return "Visible";
    case HeadlessPacing::Hidden: return "Hidden";
    case HeadlessPacing::Window: return "Window";
  }
  return "Other";
}

}  // namespace vextron::testing

#define VEXTRON_ON_EVERY_PACING(suite)                                                         \
  INSTANTIATE_TEST_SUITE_P(                                                                    \
      EveryHost, suite,                                                                        \
      ::testing::Values(::vextron::HeadlessPacing::Visible, ::vextron::HeadlessPacing::Hidden, \
                        ::vextron::HeadlessPacing::Window),                                    \
      ::vextron::testing::PacingName)
