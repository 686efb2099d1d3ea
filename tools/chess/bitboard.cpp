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

// Multipliers found once by the search in buildMagics(); with them the
// tables build in a blink, which matters for the sanitizer test run.
constexpr Bitboard RookMagics[64] = {
    0x1080004008801020ULL, 0x0840092002C03000ULL, 0x1900200010400900ULL, 0x0880100008000480ULL,
    0x4200100420080200ULL, 0x8100020100080400ULL, 0x0200040110886200ULL, 0x0200008040220411ULL,
    0x0404800084400220ULL, 0x0000401000402000ULL, 0x0086001081220440ULL, 0x0408800800100280ULL,
    0x000A001201040820ULL, 0x8848800200840080ULL, 0x4001000100040200ULL, 0x0442000102105084ULL,
    0x9080010020804100ULL, 0x0040404000201009ULL, 0x0000808010002009ULL, 0x2200090021D00100ULL,
    0x0008008008040080ULL, 0x0004004002010040ULL, 0x0011040008015042ULL, 0x00000A0001768104ULL,
    0x0000800080204009ULL, 0x2010004140002001ULL, 0x9800200280100080ULL, 0x1000100080080080ULL,
    0x0442000A00049020ULL, 0x2100040080020080ULL, 0x0800120400900148ULL, 0x0010040A00128541ULL,
    0x2800804000800030ULL, 0x1010002000400041ULL, 0x4000200011004100ULL, 0x0610008410800800ULL,
    0x0400802402800800ULL, 0xC100020080800400ULL, 0x0002000802000401ULL, 0x0182085882000401ULL,
    0x0220204000808000ULL, 0x2860100040024022ULL, 0x0001002004110040ULL, 0x99101042000A0020ULL,
    0x0004080004008080ULL, 0x0010040002008080ULL, 0x2012004881020004ULL, 0x8300842444820011ULL,
    0x0088403882010200ULL, 0x0820400080210100ULL, 0x0110910040A00300ULL, 0x0801100280080480ULL,
    0x0242009008200600ULL, 0x1002000489500200ULL, 0x0040800200010080ULL, 0x0091800041000080ULL,
    0x0000209300488001ULL, 0x04C1002414824001ULL, 0x020020000B001041ULL, 0x7000100004200901ULL,
    0x8002002004100802ULL, 0x30010002084C0007ULL, 0x0888221800813004ULL, 0x4000002840840112ULL,
};
constexpr Bitboard BishopMagics[64] = {
    0xA010041108003100ULL, 0x006082020A002900ULL, 0x6810010619200000ULL, 0x08281A0520000408ULL,
    0x0001104001000400ULL, 0x0018901008048400ULL, 0x00040A0210245280ULL, 0x000200210808A402ULL,
    0x9140048410821200ULL, 0x0800091010820041ULL, 0x20504804832202C0ULL, 0x0100091401081000ULL,
    0x8021011140000012ULL, 0x0810020804450400ULL, 0x208B0542109008A2ULL, 0x0080084A08040204ULL,
    0x0040E2A80811244CULL, 0x2505022008008108ULL, 0x0430220100420040ULL, 0x010A040420220040ULL,
    0x1105000290400000ULL, 0x0093001200822120ULL, 0x4000A62048043004ULL, 0x280120048A015004ULL,
    0x006090002A020814ULL, 0x44042000240800D0ULL, 0x01102800040A4400ULL, 0x1004080080220040ULL,
    0x0001001011004024ULL, 0x0010044000805040ULL, 0x0914041200820100ULL, 0x0004821012821480ULL,
    0x0024040500C05021ULL, 0x0088611002080200ULL, 0x0116080A00040020ULL, 0x4000020080080080ULL,
    0x2450450140840040ULL, 0x0000880201484100ULL, 0x0222020404020092ULL, 0x8081110600002E00ULL,
    0x2842101105000801ULL, 0x1100809008001025ULL, 0x00020202221C0400ULL, 0x0422014022009020ULL,
    0x0210046102100C00ULL, 0xC004008082029102ULL, 0x00AA461801101200ULL, 0x0404080080201108ULL,
    0x020542108C205002ULL, 0x0410544804100100ULL, 0x0040910841100000ULL, 0x0400200042021100ULL,
    0x00004204850400C0ULL, 0x0200100410A42102ULL, 0x1040020801210102ULL, 0x0805040410420000ULL,
    0x2884804130100200ULL, 0x800C262201242000ULL, 0x1058000194108800ULL, 0x0014221054420204ULL,
    0x0104000012A02200ULL, 0x0200881003300100ULL, 0x0140400202840100ULL, 0x0402020801010201ULL,
};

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

void buildMagics(Magic *magics, Bitboard *table, const int (*dirs)[2], const Bitboard *known,
                 XorShift &rng)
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

        for (bool found = false, first = true; !found; first = false) {
            if (first)
                m.magic = known[s];
            else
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
    buildMagics(t.rook, g_rookTable, RookDirs, RookMagics, rng);
    buildMagics(t.bishop, g_bishopTable, BishopDirs, BishopMagics, rng);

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
