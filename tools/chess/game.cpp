#include "tools/chess/game.h"

#include "tools/chess/notation.h"

#include <algorithm>

namespace chess {

Game::Game() : Game(Position()) {}

Game::Game(const Position &start)
{
    reset(start);
}

void Game::reset(const Position &start)
{
    m_positions.assign(1, start);
    m_moves.clear();
    m_sans.clear();
    m_ply = 0;
}

bool Game::play(Move m)
{
    if (result() != GameResult::Ongoing || !position().isLegal(m))
        return false;
    const std::string san = toSan(position(), m);
    Position next = position();
    next.play(m);
    m_positions.resize(std::size_t(m_ply) + 1);
    m_moves.resize(std::size_t(m_ply));
    m_sans.resize(std::size_t(m_ply));
    m_positions.push_back(next);
    m_moves.push_back(m);
    m_sans.push_back(san);
    ++m_ply;
    return true;
}

bool Game::back()
{
    return goToPly(m_ply - 1);
}

bool Game::forward()
{
    return goToPly(m_ply + 1);
}

bool Game::goToPly(int ply)
{
    if (ply < 0 || ply > moveCount())
        return false;
    m_ply = ply;
    return true;
}

bool Game::goToMove(int moveNumber, bool whiteToMove)
{
    const Position &start = startPosition();
    const int startIndex = 2 * start.fullmoveNumber() + (start.sideToMove() == Black);
    const int targetIndex = 2 * moveNumber + (whiteToMove ? 0 : 1);
    return goToPly(targetIndex - startIndex);
}

std::vector<std::string> Game::moveListEntries() const
{
    std::vector<std::string> entries;
    entries.reserve(m_sans.size());
    for (std::size_t i = 0; i < m_sans.size(); ++i) {
        const Position &before = m_positions[i];
        const std::string number = std::to_string(before.fullmoveNumber());
        entries.push_back(number + (before.sideToMove() == White ? ". " : "... ") + m_sans[i]);
    }
    return entries;
}

int Game::repetitions() const
{
    const Position &pos = position();
    const int oldest = std::max(0, m_ply - pos.halfmoveClock());
    int count = 0;
    for (int i = m_ply; i >= oldest; i -= 2)
        count += m_positions[std::size_t(i)].key() == pos.key();
    return count;
}

std::vector<std::uint64_t> Game::reversibleHistory() const
{
    const int oldest = std::max(0, m_ply - position().halfmoveClock());
    std::vector<std::uint64_t> keys;
    for (int i = oldest; i < m_ply; ++i)
        keys.push_back(m_positions[std::size_t(i)].key());
    return keys;
}

GameResult Game::result() const
{
    const Position &pos = position();
    MoveList list;
    pos.legalMoves(list);
    if (list.empty()) {
        if (!pos.inCheck())
            return GameResult::Stalemate;
        return pos.sideToMove() == White ? GameResult::BlackMates : GameResult::WhiteMates;
    }
    if (pos.insufficientMaterial())
        return GameResult::InsufficientMaterial;
    if (pos.halfmoveClock() >= 100)
        return GameResult::FiftyMoves;
    if (repetitions() >= 3)
        return GameResult::Repetition;
    return GameResult::Ongoing;
}

} // namespace chess
