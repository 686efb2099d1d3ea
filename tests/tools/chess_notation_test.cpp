#include "tools/chess/notation.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace chess;

namespace {

struct SanCase
{
    const char *name;
    const char *fen;
    const char *move; // coordinates
    const char *san;
};

class San : public testing::TestWithParam<SanCase>
{
};

TEST_P(San, WrittenAndReadBack)
{
    const SanCase &c = GetParam();
    const auto pos = Position::fromFen(c.fen);
    ASSERT_TRUE(pos);
    const Move m = pos->fromCoordinate(c.move);
    ASSERT_FALSE(m.isNull()) << c.move;
    EXPECT_EQ(toSan(*pos, m), c.san);
    EXPECT_EQ(fromSan(*pos, c.san), m);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, San,
    testing::Values(
        SanCase{"PawnPush", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "e2e4",
                "e4"},
        SanCase{"KnightMove", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1f3",
                "Nf3"},
        SanCase{"DisambiguateByFile", "4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", "b1d2", "Nbd2"},
        SanCase{"DisambiguateByRank", "4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
        SanCase{"DisambiguateByBoth", "8/8/1k6/8/4Q2Q/8/8/K6Q w - - 0 1", "h4e1", "Qh4e1"},
        SanCase{"PinnedPieceDoesNotCount", "4k3/8/8/8/1b6/2N5/8/4K1N1 w - - 0 1", "g1e2", "Ne2"},
        SanCase{"PieceCapture", "4k3/8/8/3p4/8/2N5/8/4K3 w - - 0 1", "c3d5", "Nxd5"},
        SanCase{"PawnCapture", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5"},
        SanCase{"EnPassant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
        SanCase{"PromotionWithCheck", "3k4/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", "a8=Q+"},
        SanCase{"UnderPromotion", "3k4/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", "a8=N"},
        SanCase{"CapturePromotion", "1r1k4/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", "axb8=Q+"},
        SanCase{"CastleShortWithCheck", "5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+"},
        SanCase{"CastleLong", "r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", "O-O-O"},
        SanCase{"Mate", "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2", "d8h4",
                "Qh4#"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SanReading, AcceptsLooseForms)
{
    const auto pos = Position::fromFen("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    EXPECT_EQ(fromSan(*pos, "0-0"), pos->fromCoordinate("e1g1"));
    EXPECT_EQ(fromSan(*pos, "O-O-O!?"), pos->fromCoordinate("e1c1"));
    EXPECT_EQ(fromSan(*pos, "Ra8+"), pos->fromCoordinate("a1a8"));
}

TEST(SanReading, RejectsIllegalAndAmbiguousText)
{
    const auto pos = Position::fromFen("4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1");
    for (const char *text : {"", "Nd2", "Nc5", "Ke3x", "e4", "Kxe2", "O-O"})
        EXPECT_TRUE(fromSan(*pos, text).isNull()) << text;
}

TEST(SanReading, EveryLegalMoveHasItsOwnName)
{
    // Busy positions full of captures, promotions, pins and castling: each
    // move's name must be unique and lead back to that move.
    for (const char *fen : {
             "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
             "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
             "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
             "8/8/1k6/8/4Q2Q/8/8/K6Q w - - 0 1",
         }) {
        const auto pos = Position::fromFen(fen);
        ASSERT_TRUE(pos);
        MoveList list;
        pos->legalMoves(list);
        std::set<std::string> names;
        for (Move m : list) {
            const std::string san = toSan(*pos, m);
            EXPECT_TRUE(names.insert(san).second) << san << " twice in " << fen;
            EXPECT_EQ(fromSan(*pos, san), m) << san << " in " << fen;
        }
    }
}

} // namespace
