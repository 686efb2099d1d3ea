#pragma once

#include "tools/chess/position.h"

#include <string>
#include <string_view>

namespace chess {

// Standard algebraic notation: "Nbd7", "exd6", "e8=Q+", "O-O-O", "Qh4#".
// The move must be legal in the position.
std::string toSan(const Position &pos, Move m);

// The legal move the text names, or a null move. Check marks and
// annotations ("+", "#", "!", "?") are optional; "0-0" is taken for "O-O".
Move fromSan(const Position &pos, std::string_view san);

} // namespace chess
