#include "tools/chess/engine.h"

#include <algorithm>
#include <cstdlib>

namespace chess {

namespace {

constexpr int PieceValue[7] = {0, 100, 320, 330, 500, 900, 0};
constexpr int PhaseWeight[7] = {0, 0, 1, 1, 2, 4, 0};
constexpr int FullPhase = 24;

// Placement bonuses for white, drawn as the board is seen from white's side
// (rank 8 on the first line); black reads them mirrored.
using Table = std::array<int, 64>;

constexpr Table PawnMg = {
    0,  0,  0,   0,   0,   0,   0,  0,  //
    50, 50, 50,  50,  50,  50,  50, 50, //
    10, 10, 20,  30,  30,  20,  10, 10, //
    5,  5,  10,  25,  25,  10,  5,  5,  //
    0,  0,  0,   22,  22,  0,   0,  0,  //
    5,  -5, -10, 0,   0,   -10, -5, 5,  //
    5,  10, 10,  -20, -20, 10,  10, 5,  //
    0,  0,  0,   0,   0,   0,   0,  0,
};
constexpr Table PawnEg = {
    0,  0,  0,  0,  0,  0,  0,  0,  //
    80, 80, 80, 80, 80, 80, 80, 80, //
    50, 50, 50, 50, 50, 50, 50, 50, //
    30, 30, 30, 30, 30, 30, 30, 30, //
    15, 15, 15, 15, 15, 15, 15, 15, //
    5,  5,  5,  5,  5,  5,  5,  5,  //
    0,  0,  0,  0,  0,  0,  0,  0,  //
    0,  0,  0,  0,  0,  0,  0,  0,
};
constexpr Table KnightAll = {
    -50, -40, -30, -30, -30, -30, -40, -50, //
    -40, -20, 0,   0,   0,   0,   -20, -40, //
    -30, 0,   10,  15,  15,  10,  0,   -30, //
    -30, 5,   15,  20,  20,  15,  5,   -30, //
    -30, 0,   15,  20,  20,  15,  0,   -30, //
    -30, 5,   10,  15,  15,  10,  5,   -30, //
    -40, -20, 0,   5,   5,   0,   -20, -40, //
    -50, -40, -30, -30, -30, -30, -40, -50,
};
constexpr Table BishopAll = {
    -20, -10, -10, -10, -10, -10, -10, -20, //
    -10, 0,   0,   0,   0,   0,   0,   -10, //
    -10, 0,   5,   10,  10,  5,   0,   -10, //
    -10, 5,   5,   10,  10,  5,   5,   -10, //
    -10, 0,   10,  10,  10,  10,  0,   -10, //
    -10, 10,  10,  10,  10,  10,  10,  -10, //
    -10, 5,   0,   0,   0,   0,   5,   -10, //
    -20, -10, -10, -10, -10, -10, -10, -20,
};
constexpr Table RookAll = {
    0,  0,  0,  0,  0,  0,  0,  0,  //
    5,  10, 10, 10, 10, 10, 10, 5,  //
    -5, 0,  0,  0,  0,  0,  0,  -5, //
    -5, 0,  0,  0,  0,  0,  0,  -5, //
    -5, 0,  0,  0,  0,  0,  0,  -5, //
    -5, 0,  0,  0,  0,  0,  0,  -5, //
    -5, 0,  0,  0,  0,  0,  0,  -5, //
    0,  0,  0,  5,  5,  0,  0,  0,
};
constexpr Table QueenAll = {
    -20, -10, -10, -5, -5, -10, -10, -20, //
    -10, 0,   0,   0,  0,  0,   0,   -10, //
    -10, 0,   5,   5,  5,  5,   0,   -10, //
    -5,  0,   5,   5,  5,  5,   0,   -5,  //
    0,   0,   5,   5,  5,  5,   0,   -5,  //
    -10, 5,   5,   5,  5,  5,   0,   -10, //
    -10, 0,   5,   0,  0,  0,   0,   -10, //
    -20, -10, -10, -5, -5, -10, -10, -20,
};
constexpr Table KingMg = {
    -30, -40, -40, -50, -50, -40, -40, -30, //
    -30, -40, -40, -50, -50, -40, -40, -30, //
    -30, -40, -40, -50, -50, -40, -40, -30, //
    -30, -40, -40, -50, -50, -40, -40, -30, //
    -20, -30, -30, -40, -40, -30, -30, -20, //
    -10, -20, -20, -20, -20, -20, -20, -10, //
    20,  20,  0,   0,   0,   0,   20,  20,  //
    20,  30,  10,  0,   0,   10,  30,  20,
};
constexpr Table KingEg = {
    -50, -40, -30, -20, -20, -30, -40, -50, //
    -30, -20, -10, 0,   0,   -10, -20, -30, //
    -30, -10, 20,  30,  30,  20,  -10, -30, //
    -30, -10, 30,  40,  40,  30,  -10, -30, //
    -30, -10, 30,  40,  40,  30,  -10, -30, //
    -30, -10, 20,  30,  30,  20,  -10, -30, //
    -30, -30, 0,   0,   0,   0,   -30, -30, //
    -50, -30, -30, -30, -30, -30, -30, -50,
};

// Index into a table for a piece of colour c on square s.
int tableIndex(Color c, Square s)
{
    return c == White ? (s ^ 56) : s;
}

constexpr int PassedBonusMg[8] = {0, 5, 10, 15, 25, 40, 60, 0};
constexpr int PassedBonusEg[8] = {0, 10, 20, 35, 55, 85, 120, 0};

Bitboard fileMask(int file)
{
    return FileA << file;
}

Bitboard adjacentFiles(int file)
{
    return (file > 0 ? fileMask(file - 1) : 0) | (file < 7 ? fileMask(file + 1) : 0);
}

// Squares in front of a pawn of colour c on s, on its own and the adjacent files.
Bitboard passedSpan(Color c, Square s)
{
    const Bitboard files = fileMask(fileOf(s)) | adjacentFiles(fileOf(s));
    const int r = rankOf(s);
    const Bitboard ahead = c == White ? (r < 7 ? ~Bitboard(0) << (8 * (r + 1)) : 0)
                                      : (r > 0 ? ~Bitboard(0) >> (8 * (8 - r)) : 0);
    return files & ahead;
}

int centreDistance(Square s)
{
    const int f = fileOf(s), r = rankOf(s);
    return std::max(f < 4 ? 3 - f : f - 4, r < 4 ? 3 - r : r - 4);
}

int kingDistance(Square a, Square b)
{
    return std::max(std::abs(fileOf(a) - fileOf(b)), std::abs(rankOf(a) - rankOf(b)));
}

struct Score
{
    int mg = 0;
    int eg = 0;
    void add(int m, int e)
    {
        mg += m;
        eg += e;
    }
};

Score evaluateSide(const Position &pos, Color us)
{
    Score s;
    const Color them = ~us;
    const Bitboard occ = pos.occupied();
    const Bitboard ourPawns = pos.pieces(us, Pawn), theirPawns = pos.pieces(them, Pawn);
    const Bitboard theirPawnAttacks =
        them == White ? (((theirPawns & ~FileA) << 7) | ((theirPawns & ~FileH) << 9))
                      : (((theirPawns & ~FileA) >> 9) | ((theirPawns & ~FileH) >> 7));
    const Bitboard mobilityArea = ~pos.pieces(us) & ~theirPawnAttacks;

    for (Bitboard b = ourPawns; b;) {
        const Square sq = popLsb(b);
        const int idx = tableIndex(us, sq);
        s.add(PieceValue[Pawn] + PawnMg[idx], PieceValue[Pawn] + 20 + PawnEg[idx]);
        const int file = fileOf(sq);
        if (popCount(ourPawns & fileMask(file)) > 1)
            s.add(-8, -12); // counted once per pawn of the pair
        if (!(ourPawns & adjacentFiles(file)))
            s.add(-12, -15);
        if (!(theirPawns & passedSpan(us, sq))) {
            const int rel = us == White ? rankOf(sq) : 7 - rankOf(sq);
            s.add(PassedBonusMg[rel], PassedBonusEg[rel]);
        }
    }
    for (Bitboard b = pos.pieces(us, Knight); b;) {
        const Square sq = popLsb(b);
        const int v = KnightAll[std::size_t(tableIndex(us, sq))];
        const int mob = popCount(knightAttacks(sq) & mobilityArea);
        s.add(PieceValue[Knight] + v + 4 * (mob - 4), PieceValue[Knight] + v / 2 + 4 * (mob - 4));
    }
    for (Bitboard b = pos.pieces(us, Bishop); b;) {
        const Square sq = popLsb(b);
        const int v = BishopAll[std::size_t(tableIndex(us, sq))];
        const int mob = popCount(bishopAttacks(sq, occ) & mobilityArea);
        s.add(PieceValue[Bishop] + v + 4 * (mob - 6), PieceValue[Bishop] + v / 2 + 5 * (mob - 6));
    }
    if (popCount(pos.pieces(us, Bishop)) >= 2)
        s.add(30, 50);
    for (Bitboard b = pos.pieces(us, Rook); b;) {
        const Square sq = popLsb(b);
        const int v = RookAll[std::size_t(tableIndex(us, sq))];
        const int mob = popCount(rookAttacks(sq, occ) & mobilityArea);
        s.add(PieceValue[Rook] + v + 2 * (mob - 7), PieceValue[Rook] + 4 * (mob - 7));
        const Bitboard file = fileMask(fileOf(sq));
        if (!(file & ourPawns))
            s.add(file & theirPawns ? 10 : 25, 10);
    }
    for (Bitboard b = pos.pieces(us, Queen); b;) {
        const Square sq = popLsb(b);
        const int v = QueenAll[std::size_t(tableIndex(us, sq))];
        const int mob = popCount(queenAttacks(sq, occ) & mobilityArea);
        s.add(PieceValue[Queen] + v + (mob - 14), PieceValue[Queen] + v + 2 * (mob - 14));
    }
    {
        const Square k = pos.kingSquare(us);
        const int idx = tableIndex(us, k);
        s.add(KingMg[std::size_t(idx)], KingEg[std::size_t(idx)]);
        // Pawns right in front of a castled king keep it safe in the middle game.
        const Bitboard shieldZone = shiftUp(kingAttacks(k) | bit(k), us) & ~(Rank1 | Rank8);
        const bool castledWing = fileOf(k) <= 2 || fileOf(k) >= 5;
        if (castledWing)
            s.add(12 * popCount(shieldZone & ourPawns), 0);
    }
    return s;
}

int nonPawnMaterial(const Position &pos, Color c)
{
    return PieceValue[Knight] * popCount(pos.pieces(c, Knight)) +
           PieceValue[Bishop] * popCount(pos.pieces(c, Bishop)) +
           PieceValue[Rook] * popCount(pos.pieces(c, Rook)) +
           PieceValue[Queen] * popCount(pos.pieces(c, Queen));
}

} // namespace

int evaluate(const Position &pos)
{
    const Score w = evaluateSide(pos, White), b = evaluateSide(pos, Black);
    int phase = 0;
    for (PieceType t : {Knight, Bishop, Rook, Queen})
        phase += PhaseWeight[t] * popCount(pos.pieces(t));
    phase = std::min(phase, FullPhase);
    int score = ((w.mg - b.mg) * phase + (w.eg - b.eg) * (FullPhase - phase)) / FullPhase;

    // Without pawns, a side only a minor piece up cannot win; with a bigger
    // edge, drive the bare king to the rim and bring ours close so the search
    // finds the mate.
    if (!pos.pieces(Pawn)) {
        const int wm = nonPawnMaterial(pos, White), bm = nonPawnMaterial(pos, Black);
        const Color strong = wm >= bm ? White : Black;
        const int edge = std::abs(wm - bm);
        if (edge < PieceValue[Rook])
            score /= 4;
        else {
            const int push = 10 * centreDistance(pos.kingSquare(~strong)) +
                             4 * (7 - kingDistance(pos.kingSquare(White), pos.kingSquare(Black)));
            score += strong == White ? push : -push;
        }
    }
    score += pos.sideToMove() == White ? 10 : -10; // the move itself is worth something
    return pos.sideToMove() == White ? score : -score;
}

namespace {

enum Bound : std::uint8_t
{
    NoBound = 0,
    Upper = 1,
    Lower = 2,
    Exact = 3
};
constexpr int Infinity = MateScore + 1;
constexpr int MateBound = MateScore - 512;
constexpr std::size_t TableSize = std::size_t(1) << 18;

int toTable(int score, int ply)
{
    return score > MateBound ? score + ply : score < -MateBound ? score - ply : score;
}

int fromTable(int score, int ply)
{
    return score > MateBound ? score - ply : score < -MateBound ? score + ply : score;
}

int victimValue(const Position &pos, Move m)
{
    return m.kind() == Move::EnPassant ? PieceValue[Pawn] : PieceValue[typeOf(pos.pieceAt(m.to()))];
}

} // namespace

Mervosk::Mervosk() : m_table(TableSize), m_rng(std::random_device{}()) {}

bool Mervosk::pollStop()
{
    if ((m_nodes & 1023) == 0 && m_stop->load(std::memory_order_relaxed))
        m_stopped = true;
    return m_stopped;
}

bool Mervosk::isRepetition(const Position &pos) const
{
    const int n = int(m_keys.size());
    const int oldest = std::max(0, n - pos.halfmoveClock());
    for (int i = n - 2; i >= oldest; i -= 2)
        if (m_keys[std::size_t(i)] == pos.key())
            return true;
    return false;
}

void Mervosk::orderMoves(const Position &pos, MoveList &list, Move ttMove, int ply,
                         int *scores) const
{
    const Color us = pos.sideToMove();
    for (int i = 0; i < list.size(); ++i) {
        const Move m = list[i];
        int s;
        if (m == ttMove)
            s = 1 << 30;
        else if (pos.isCapture(m))
            s = (1 << 24) + 16 * victimValue(pos, m) -
                PieceValue[typeOf(pos.pieceAt(m.from()))] / 10;
        else if (m.promotion() == Queen)
            s = 1 << 23;
        else if (m == m_killers[ply][0])
            s = (1 << 22) + 1;
        else if (m == m_killers[ply][1])
            s = 1 << 22;
        else
            s = m_history[us][m.from()][m.to()];
        if (m.kind() == Move::Promotion && m.promotion() != Queen)
            s -= 1 << 25; // under-promotions last
        scores[i] = s;
    }
}

namespace {

// Selection sort step: bring the best remaining move to position i.
void pickNext(MoveList &list, int *scores, int i)
{
    int best = i;
    for (int j = i + 1; j < list.size(); ++j)
        if (scores[j] > scores[best])
            best = j;
    std::swap(list[i], list[best]);
    std::swap(scores[i], scores[best]);
}

} // namespace

int Mervosk::quiesce(const Position &pos, int alpha, int beta, int ply)
{
    ++m_nodes;
    if (pollStop())
        return 0;
    const bool inCheck = pos.inCheck();
    if (ply >= MaxSearchDepth * 2 + 60)
        return evaluate(pos);

    int best = -Infinity;
    if (!inCheck) {
        best = evaluate(pos);
        if (best >= beta)
            return best;
        alpha = std::max(alpha, best);
    }

    MoveList list;
    pos.legalNoisyMoves(list);
    if (list.empty())
        return inCheck ? -MateScore + ply : best;
    int scores[256];
    orderMoves(pos, list, Move(), std::min(ply, MaxSearchDepth * 2 + 63), scores);
    const int standPat = best;
    for (int i = 0; i < list.size(); ++i) {
        pickNext(list, scores, i);
        const Move m = list[i];
        if (!inCheck) {
            if (m.kind() == Move::Promotion && m.promotion() != Queen)
                continue;
            // Even winning this piece for free would not lift the score to alpha.
            if (m.kind() != Move::Promotion && standPat + victimValue(pos, m) + 200 <= alpha)
                continue;
        }
        Position child = pos;
        child.play(m);
        const int score = -quiesce(child, -beta, -alpha, ply + 1);
        if (m_stopped)
            return 0;
        if (score > best) {
            best = score;
            if (score > alpha) {
                alpha = score;
                if (alpha >= beta)
                    break;
            }
        }
    }
    return best;
}

int Mervosk::negamax(const Position &pos, int depth, int alpha, int beta, int ply, bool allowNull)
{
    const bool inCheck = pos.inCheck();
    if (inCheck && ply < MaxSearchDepth * 2)
        ++depth;
    if (depth <= 0)
        return quiesce(pos, alpha, beta, ply);
    ++m_nodes;
    if (pollStop())
        return 0;

    if (pos.halfmoveClock() >= 100 || pos.insufficientMaterial() || isRepetition(pos))
        return 0;

    const int originalAlpha = alpha;
    TTEntry &entry = m_table[pos.key() & (TableSize - 1)];
    Move ttMove;
    if (entry.key == pos.key()) {
        ttMove = entry.move;
        const int ttScore = fromTable(entry.score, ply);
        if (entry.depth >= depth) {
            if (entry.bound == Exact || (entry.bound == Lower && ttScore >= beta) ||
                (entry.bound == Upper && ttScore <= alpha))
                return ttScore;
        }
    }

    const Color us = pos.sideToMove();
    if (allowNull && !inCheck && depth >= 3 && beta < MateBound &&
        (pos.pieces(us) & ~pos.pieces(us, Pawn) & ~pos.pieces(us, King)) && evaluate(pos) >= beta) {
        Position child = pos;
        child.playNull();
        m_keys.push_back(pos.key());
        const int score = -negamax(child, depth - 3, -beta, -beta + 1, ply + 1, false);
        m_keys.pop_back();
        if (m_stopped)
            return 0;
        if (score >= beta)
            return score >= MateBound ? beta : score;
    }

    MoveList list;
    pos.legalMoves(list);
    if (list.empty())
        return inCheck ? -MateScore + ply : 0;
    int scores[256];
    orderMoves(pos, list, ttMove, ply, scores);

    int best = -Infinity;
    Move bestMove;
    m_keys.push_back(pos.key());
    for (int i = 0; i < list.size(); ++i) {
        pickNext(list, scores, i);
        const Move m = list[i];
        Position child = pos;
        child.play(m);
        const bool quiet = !pos.isCapture(m) && m.kind() != Move::Promotion;
        int score;
        if (i == 0) {
            score = -negamax(child, depth - 1, -beta, -alpha, ply + 1, true);
        } else {
            int reduction = 0;
            if (depth >= 3 && i >= 4 && quiet && !inCheck && !child.inCheck())
                reduction = i >= 12 && depth >= 5 ? 2 : 1;
            score = -negamax(child, depth - 1 - reduction, -alpha - 1, -alpha, ply + 1, true);
            if (score > alpha && reduction)
                score = -negamax(child, depth - 1, -alpha - 1, -alpha, ply + 1, true);
            if (score > alpha && score < beta)
                score = -negamax(child, depth - 1, -beta, -alpha, ply + 1, true);
        }
        if (m_stopped) {
            m_keys.pop_back();
            return 0;
        }
        if (score > best) {
            best = score;
            bestMove = m;
            if (score > alpha) {
                alpha = score;
                if (alpha >= beta) {
                    if (quiet) {
                        if (m_killers[ply][0] != m) {
                            m_killers[ply][1] = m_killers[ply][0];
                            m_killers[ply][0] = m;
                        }
                        int &h = m_history[us][m.from()][m.to()];
                        h = std::min(h + depth * depth, 1 << 20);
                    }
                    break;
                }
            }
        }
    }
    m_keys.pop_back();

    entry.key = pos.key();
    entry.move = bestMove;
    entry.score = std::int16_t(toTable(best, ply));
    entry.depth = std::int8_t(depth);
    entry.bound = best >= beta ? Lower : best > originalAlpha ? Exact : Upper;
    return best;
}

Mervosk::Result Mervosk::search(const Position &pos, const std::vector<std::uint64_t> &history,
                                int depth, const std::atomic<bool> &stop)
{
    Result result;
    MoveList root;
    pos.legalMoves(root);
    if (root.empty())
        return result;

    std::fill(m_table.begin(), m_table.end(), TTEntry{});
    for (auto &k : m_killers)
        k[0] = k[1] = Move();
    for (auto &side : m_history)
        for (auto &row : side)
            std::fill(std::begin(row), std::end(row), 0);
    m_keys = history;
    m_stop = &stop;
    m_stopped = false;
    m_nodes = 0;

    std::shuffle(root.begin(), root.end(), m_rng);
    result.best = root[0];
    depth = std::clamp(depth, 1, MaxSearchDepth);

    m_keys.push_back(pos.key());
    for (int d = 1; d <= depth; ++d) {
        // The previous best goes first, so a stop during this iteration
        // still leaves a move at least as well founded.
        std::stable_partition(root.begin(), root.end(), [&](Move m) { return m == result.best; });
        int alpha = -Infinity;
        Move iterBest;
        int iterScore = -Infinity;
        for (int i = 0; i < root.size(); ++i) {
            Position child = pos;
            child.play(root[i]);
            int score;
            if (i == 0) {
                score = -negamax(child, d - 1, -Infinity, -alpha, 1, true);
            } else {
                score = -negamax(child, d - 1, -alpha - 1, -alpha, 1, true);
                if (score > alpha && !m_stopped)
                    score = -negamax(child, d - 1, -Infinity, -alpha, 1, true);
            }
            if (m_stopped)
                break;
            if (score > iterScore) {
                iterScore = score;
                iterBest = root[i];
                alpha = std::max(alpha, score);
            }
        }
        if (!iterBest.isNull())
            result.best = iterBest;
        if (m_stopped)
            break;
        result.score = iterScore;
        result.depth = d;
        if (iterScore >= MateScore - d)
            break; // a shortest mate is found; deeper search cannot improve it
    }
    m_keys.pop_back();
    result.nodes = m_nodes;
    return result;
}

Move randomLegalMove(const Position &pos, std::mt19937 &rng)
{
    MoveList list;
    pos.legalMoves(list);
    if (list.empty())
        return {};
    std::uniform_int_distribution<int> pick(0, list.size() - 1);
    return list[pick(rng)];
}

} // namespace chess
