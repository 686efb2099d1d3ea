#include "tools/chess/bitboard.h"

#include <mutex>
#include <vector>

namespace chess {

AttackTables g_attacks;

namespace {

// One shared store for every square's slider table; sizes are the sums of
// 2^(relevant bits) over the board.
Bitboard g_rookTable[0x19000];
Bitboard g_bishopTable[0x1480];

bool onBoard(int file, int rank)
{
    return file >= 0 && file < 8 && rank >= 0 && rank < 8;
}

Bitboard slide(Square s, Bitboard occ, const int (*dirs)[2])
{
    Bitboard result = 0;
    for (int d = 0; d < 4; ++d) {
        int f = fileOf(s) + dirs[d][0];
        int r = rankOf(s) + dirs[d][1];
        while (onBoard(f, r)) {
            const Bitboard b = bit(makeSquare(f, r));
            result |= b;
            if (occ & b)
                break;
            f += dirs[d][0];
            r += dirs[d][1];
        }
    }
    return result;
}

constexpr int RookDirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
constexpr int BishopDirs[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

// Deterministic generator so the tables, and any fault in them, are the same
// on every run.
struct XorShift
{
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    std::uint64_t next()
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 2685821657736338717ULL;
    }
    std::uint64_t sparse() { return next() & next() & next(); }
};

void buildMagics(Magic *magics, Bitboard *table, const int (*dirs)[2], XorShift &rng)
{
    std::vector<Bitboard> occupancy(4096), reference(4096);
    std::vector<int> epoch(4096, 0);
    int attempt = 0;
    Bitboard *next = table;
    for (Square s = 0; s < 64; ++s) {
        const Bitboard edges = ((Rank1 | Rank8) & ~(Rank1 << (8 * rankOf(s)))) |
                               ((FileA | FileH) & ~(FileA << fileOf(s)));
        Magic &m = magics[s];
        m.mask = slide(s, 0, dirs) & ~edges;
        m.shift = unsigned(64 - popCount(m.mask));
        m.attacks = next;

        // Carry-rippler: every subset of the mask.
        int size = 0;
        Bitboard b = 0;
        do {
            occupancy[size] = b;
            reference[size] = slide(s, b, dirs);
            ++size;
            b = (b - m.mask) & m.mask;
        } while (b);

        for (bool found = false; !found;) {
            do {
                m.magic = rng.sparse();
            } while (popCount((m.magic * m.mask) >> 56) < 6);
            ++attempt;
            found = true;
            for (int i = 0; i < size; ++i) {
                const unsigned idx = m.index(occupancy[i]);
                if (epoch[idx] < attempt) {
                    epoch[idx] = attempt;
                    next[idx] = reference[i];
                } else if (next[idx] != reference[i]) {
                    found = false;
                    break;
                }
            }
        }
        next += size;
    }
}

void build()
{
    AttackTables &t = g_attacks;
    for (Square s = 0; s < 64; ++s) {
        const int f = fileOf(s), r = rankOf(s);
        t.pawn[White][s] = t.pawn[Black][s] = t.knight[s] = t.king[s] = 0;
        for (int df : {-1, 1}) {
            if (onBoard(f + df, r + 1))
                t.pawn[White][s] |= bit(makeSquare(f + df, r + 1));
            if (onBoard(f + df, r - 1))
                t.pawn[Black][s] |= bit(makeSquare(f + df, r - 1));
        }
        constexpr int Jumps[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                     {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
        for (const auto &j : Jumps)
            if (onBoard(f + j[0], r + j[1]))
                t.knight[s] |= bit(makeSquare(f + j[0], r + j[1]));
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr)
                if ((df || dr) && onBoard(f + df, r + dr))
                    t.king[s] |= bit(makeSquare(f + df, r + dr));
    }

    XorShift rng;
    buildMagics(t.rook, g_rookTable, RookDirs, rng);
    buildMagics(t.bishop, g_bishopTable, BishopDirs, rng);

    for (Square a = 0; a < 64; ++a) {
        for (Square b = 0; b < 64; ++b) {
            t.between[a][b] = t.line[a][b] = 0;
            if (a == b)
                continue;
            for (const auto *dirs : {RookDirs, BishopDirs}) {
                if (slide(a, 0, dirs) & bit(b)) {
                    t.between[a][b] = slide(a, bit(b), dirs) & slide(b, bit(a), dirs);
                    t.line[a][b] = (slide(a, 0, dirs) & slide(b, 0, dirs)) | bit(a) | bit(b);
                }
            }
        }
    }
}

} // namespace

void initTables()
{
    static std::once_flag once;
    std::call_once(once, build);
}

} // namespace chess
