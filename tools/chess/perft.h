#pragma once

#include "tools/chess/position.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace chess {

// Leaf count of the legal move tree to the given depth (the classic check of a
// move generator against published figures).
std::uint64_t perft(const Position &pos, int depth);

// The same count split by first move, in coordinate notation, for finding
// which branch disagrees with a reference.
std::vector<std::pair<std::string, std::uint64_t>> perftDivide(const Position &pos, int depth);

} // namespace chess
