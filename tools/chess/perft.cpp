#include "tools/chess/perft.h"

namespace chess {

std::uint64_t perft(const Position &pos, int depth)
{
    if (depth <= 0)
        return 1;
    MoveList list;
    pos.legalMoves(list);
    // The last ply is counted, not played.
    if (depth == 1)
        return std::uint64_t(list.size());
    std::uint64_t nodes = 0;
    for (Move m : list) {
        Position next = pos;
        next.play(m);
        nodes += perft(next, depth - 1);
    }
    return nodes;
}

std::vector<std::pair<std::string, std::uint64_t>> perftDivide(const Position &pos, int depth)
{
    std::vector<std::pair<std::string, std::uint64_t>> result;
    if (depth <= 0)
        return result;
    MoveList list;
    pos.legalMoves(list);
    for (Move m : list) {
        Position next = pos;
        next.play(m);
        result.emplace_back(pos.toCoordinate(m), perft(next, depth - 1));
    }
    return result;
}

} // namespace chess
