#pragma once

#include "tools/chess/types.h"

#include <bit>

namespace chess {

inline int popCount(Bitboard b)
{
    return std::popcount(b);
}
inline Square lsb(Bitboard b)
{
    return std::countr_zero(b);
}
inline Square popLsb(Bitboard &b)
{
    const Square s = lsb(b);
    b &= b - 1;
    return s;
}

constexpr Bitboard FileA = 0x0101010101010101ULL;
constexpr Bitboard FileH = FileA << 7;
constexpr Bitboard Rank1 = 0xFFULL;
constexpr Bitboard Rank2 = Rank1 << 8;
constexpr Bitboard Rank7 = Rank1 << 48;
constexpr Bitboard Rank8 = Rank1 << 56;
constexpr Bitboard Rank3 = Rank1 << 16;
constexpr Bitboard Rank6 = Rank1 << 40;
constexpr Bitboard LightSquares = 0x55AA55AA55AA55AAULL;

// Lookup tables behind the attack functions; filled once by initTables().
struct Magic
{
    Bitboard mask;
    Bitboard magic;
    const Bitboard *attacks;
    unsigned shift;
    unsigned index(Bitboard occupied) const
    {
        return unsigned(((occupied & mask) * magic) >> shift);
    }
};

struct AttackTables
{
    Bitboard pawn[2][64];
    Bitboard knight[64];
    Bitboard king[64];
    Bitboard between[64][64]; // squares strictly between two aligned squares
    Bitboard line[64][64];    // the whole line through two aligned squares, else 0
    Magic rook[64];
    Magic bishop[64];
};

extern AttackTables g_attacks;

// Safe to call from any thread, any number of times; the first call builds.
void initTables();

inline Bitboard pawnAttacks(Color c, Square s)
{
    return g_attacks.pawn[c][s];
}
inline Bitboard knightAttacks(Square s)
{
    return g_attacks.knight[s];
}
inline Bitboard kingAttacks(Square s)
{
    return g_attacks.king[s];
}
inline Bitboard rookAttacks(Square s, Bitboard occ)
{
    const Magic &m = g_attacks.rook[s];
    return m.attacks[m.index(occ)];
}
inline Bitboard bishopAttacks(Square s, Bitboard occ)
{
    const Magic &m = g_attacks.bishop[s];
    return m.attacks[m.index(occ)];
}
inline Bitboard queenAttacks(Square s, Bitboard occ)
{
    return rookAttacks(s, occ) | bishopAttacks(s, occ);
}
inline Bitboard between(Square a, Square b)
{
    return g_attacks.between[a][b];
}
inline Bitboard lineThrough(Square a, Square b)
{
    return g_attacks.line[a][b];
}

inline Bitboard shiftUp(Bitboard b, Color c)
{
    return c == White ? b << 8 : b >> 8;
}

} // namespace chess
