#pragma once

#include "tools/chess/position.h"

#include <string>
#include <vector>

namespace chess {

enum class GameResult
{
    Ongoing,
    WhiteMates,
    BlackMates,
    Stalemate,
    FiftyMoves,
    Repetition,
    InsufficientMaterial,
};

inline bool isMate(GameResult r)
{
    return r == GameResult::WhiteMates || r == GameResult::BlackMates;
}
inline bool isDraw(GameResult r)
{
    return r != GameResult::Ongoing && !isMate(r);
}

// A game: the start position, the moves played and a cursor into them, so the
// game can be taken back, replayed and jumped through. A move played with the
// cursor before the end replaces the moves after it.
//
// Draws by the fifty-move rule and by threefold repetition are declared at
// once, as a program without a claim button must.
class Game
{
public:
    Game();
    explicit Game(const Position &start);

    void reset(const Position &start = Position());

    const Position &position() const { return m_positions[m_ply]; }
    const Position &startPosition() const { return m_positions.front(); }

    // False, and nothing changes, when the move is not legal here or the
    // game is already over at the cursor.
    bool play(Move m);

    int moveCount() const { return int(m_moves.size()); }
    int currentPly() const { return m_ply; }
    Move moveAt(int index) const { return m_moves[std::size_t(index)]; }
    const std::string &sanAt(int index) const { return m_sans[std::size_t(index)]; }
    // The move that led to the position at the cursor; null at the start.
    Move lastMove() const { return m_ply ? m_moves[std::size_t(m_ply - 1)] : Move(); }

    bool back();
    bool forward();
    bool goToPly(int ply);
    // The position with the given move number and side to move, as the move
    // list addresses it ("1... e5" is move 2 with white to move).
    bool goToMove(int moveNumber, bool whiteToMove);

    // "1. e4", "1... e5", one entry per move.
    std::vector<std::string> moveListEntries() const;

    GameResult result() const;
    // How often the position at the cursor has occurred so far.
    int repetitions() const;
    // Keys of the positions before the cursor that a repetition could still
    // reach (since the last capture or pawn move), oldest first.
    std::vector<std::uint64_t> reversibleHistory() const;

private:
    std::vector<Position> m_positions; // m_positions[i]: after i moves
    std::vector<Move> m_moves;
    std::vector<std::string> m_sans;
    int m_ply = 0;
};

} // namespace chess
