#include "frontend/title_letters.h"

namespace vextron {

// Hollow block letters with strokes six pixels wide; a counter inside a
// letter is a second outline reached by blank moves.
const std::array<std::string_view, kTitleLetterCount> kTitleLetters = {
    // V: straight arms to half height, then 45-degree sides to the point.
    "R6D15F9E9U15R6D15G15H15U15",
    // E: three arms.
    "R30D6L24D6R16D6L16D6R24D6L30U30",
    // X: four arms meeting in the middle, their ends cut square.
    "R6F9E9R6D3G12F12D3L6H9G9L6U3E12H12U3",
    // T
    "R30D6L12D24L6U24L12U6",
    // R: bowl with its counter, and a slanted leg.
    "R24F6D4G5F5D10L6U8H5L13D13L6U30"
    "BF6R16F2D1G2L16U5",
    // O: a square outside, a cut-cornered counter inside.
    "R30D30L30U30"
    "BR9BD6R12F3D12G3L12H3U12E3",
    // N
    "R6F18U18R6D30L6H18D18L6U30",
};

}  // namespace vextron
