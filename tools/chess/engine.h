#pragma once

#include "tools/chess/position.h"

#include <atomic>
#include <cstdint>
#include <random>
#include <vector>

namespace chess {

inline constexpr int MateScore = 30000;
inline constexpr int MaxSearchDepth = 32;

// Static evaluation in centipawns from the side to move's view: material,
// piece placement blended from middle game to end game, pawn structure,
// mobility, rooks on open files, the king's pawn shield, and in won endings
// without pawns a push of the lone king towards a corner.
int evaluate(const Position &pos);

// "Mervosk": iterative-deepening alpha-beta (principal variation search)
// with a transposition table, quiescence search, null-move pruning, late-move
// reductions and killer/history ordering. It stops within a few thousand
// nodes once `stop` is set and then answers with the best move found so far.
class Mervosk
{
public:
    struct Result
    {
        Move best;     // null only when the position has no legal move
        int score = 0; // side to move's view
        int depth = 0; // last fully searched depth
        std::uint64_t nodes = 0;
    };

    Mervosk();

    // Root moves are shuffled before searching, so that among moves of equal
    // score a different one may be chosen in each game.
    void setSeed(std::uint32_t seed) { m_rng.seed(seed); }

    // `history`: keys of the earlier positions of the game a repetition could
    // reach (Game::reversibleHistory()).
    Result search(const Position &pos, const std::vector<std::uint64_t> &history, int depth,
                  const std::atomic<bool> &stop);

private:
    struct TTEntry
    {
        std::uint64_t key = 0;
        Move move;
        std::int16_t score = 0;
        std::int8_t depth = -1;
        std::uint8_t bound = 0;
    };

    int negamax(const Position &pos, int depth, int alpha, int beta, int ply, bool allowNull);
    int quiesce(const Position &pos, int alpha, int beta, int ply);
    bool isRepetition(const Position &pos) const;
    void orderMoves(const Position &pos, MoveList &list, Move ttMove, int ply, int *scores) const;
    bool pollStop();

    std::vector<TTEntry> m_table;
    std::vector<std::uint64_t> m_keys; // game history, then the search path
    Move m_killers[MaxSearchDepth * 2 + 64][2];
    int m_history[2][64][64];
    std::mt19937 m_rng;
    const std::atomic<bool> *m_stop = nullptr;
    std::uint64_t m_nodes = 0;
    bool m_stopped = false;
};

// "Custom (random)": every legal move equally likely; null when there is none.
Move randomLegalMove(const Position &pos, std::mt19937 &rng);

} // namespace chess
