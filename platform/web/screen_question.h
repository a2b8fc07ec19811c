// The answers a touch screen offers: read from the question the program has
// on its screen, the row of the text cursor or the nearest written row above
// it, as a player would read it.
#pragma once

#include <string>
#include <string_view>

#include "services/screen.h"

namespace vextron {

// The characters that answer the question on `row` ("YN", "KJ", "123456",
// "0123456789" for a number typed as a line), or "" when it asks none.
// `continued` is set when the row only adds to the question above it
// ("or Enter 0 to Return").
std::string AnswersInRow(std::string_view row, bool& continued);

// The answers to the question the screen asks now.
std::string AnswersOnScreen(const Screen& screen);

}  // namespace vextron
