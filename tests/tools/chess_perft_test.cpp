#include "tools/chess/perft.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace chess;

namespace {

struct PerftRow
{
    const char *name;
    const char *fen;
    std::vector<std::uint64_t> counts; // depth 1, 2, ...
};

// Published figures for the classic positions and the tricky-case suite
// (en passant exposing the king, castling giving check, promotions out of
// check, self-stalemate...).
const PerftRow Rows[] = {
    {"StartPosition",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     {20, 400, 8902, 197281, 4865609, 119060324}},
    {"Kiwipete",
     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     {48, 2039, 97862, 4085603, 193690690}},
    {"RookEndgame",
     "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
     {14, 191, 2812, 43238, 674624, 11030083}},
    {"PromotionsAndPins",
     "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
     {6, 264, 9467, 422333, 15833292}},
    {"PromotionsAndPinsMirrored",
     "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1",
     {6, 264, 9467, 422333, 15833292}},
    {"CheckByPromotedPiece",
     "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
     {44, 1486, 62379, 2103487, 89941194}},
    {"CastlingRightsBlackToMove",
     "1k6/1b6/8/8/7R/8/8/4K2R b K - 0 1",
     {13, 284, 3529, 85765, 1063513}},
    {"IllegalEnPassantHorizontalPin",
     "3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1",
     {18, 92, 1670, 10138, 185429, 1134888}},
    {"IllegalEnPassantDiagonalPin",
     "8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1",
     {13, 102, 1266, 10276, 135655, 1015133}},
    {"EnPassantCaptureGivesCheck",
     "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1",
     {15, 126, 1928, 13931, 206379, 1440467}},
    {"ShortCastlingGivesCheck",
     "5k2/8/8/8/8/8/8/4K2R w K - 0 1",
     {15, 66, 1198, 6399, 120330, 661072}},
    {"LongCastlingGivesCheck",
     "3k4/8/8/8/8/8/8/R3K3 w Q - 0 1",
     {16, 71, 1286, 7418, 141077, 803711}},
    {"CastlingRightsLostByCapture",
     "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1",
     {26, 1141, 27826, 1274206}},
    {"CastlingPreventedByAttack",
     "r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1",
     {44, 1494, 50509, 1720476}},
    {"PromoteOutOfCheck",
     "2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1",
     {11, 133, 1442, 19174, 266199, 3821001}},
    {"DiscoveredCheck", "8/8/1P2K3/8/2n5/1q6/8/5k2 b - - 0 1", {29, 165, 5160, 31961, 1004658}},
    {"PromoteToGiveCheck", "4k3/1P6/8/8/8/8/K7/8 w - - 0 1", {9, 40, 472, 2661, 38983, 217342}},
    {"UnderpromoteToCheck", "8/P1k5/K7/8/8/8/8/8 w - - 0 1", {6, 27, 273, 1329, 18135, 92683}},
    {"SelfStalemate", "K1k5/8/P7/8/8/8/8/8 w - - 0 1", {2, 6, 13, 63, 382, 2217}},
    {"StalemateAndCheckmate",
     "8/k1P5/8/1K6/8/8/8/8 w - - 0 1",
     {10, 25, 268, 926, 10857, 43261, 567584}},
    {"DoubleCheck", "8/8/2k5/5q2/5n2/8/5K2/8 b - - 0 1", {37, 183, 6559, 23527}},
};

// Deeper rows only in optimised builds: the sanitizer run checks the same
// code paths on the shallow ones.
#ifdef NDEBUG
constexpr std::uint64_t NodeLimit = 20'000'000;
#else
constexpr std::uint64_t NodeLimit = 200'000;
#endif

class PerftTest : public testing::TestWithParam<PerftRow>
{
};

TEST_P(PerftTest, MatchesPublishedCounts)
{
    const PerftRow &row = GetParam();
    std::string error;
    const auto pos = Position::fromFen(row.fen, &error);
    ASSERT_TRUE(pos) << error;
    for (std::size_t i = 0; i < row.counts.size() && row.counts[i] <= NodeLimit; ++i)
        EXPECT_EQ(perft(*pos, int(i) + 1), row.counts[i]) << "depth " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Positions, PerftTest, testing::ValuesIn(Rows),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(PerftDivide, BranchesAddUpToTheTotal)
{
    const auto pos = Position::fromFen(Rows[1].fen);
    const auto branches = perftDivide(*pos, 3);
    ASSERT_EQ(branches.size(), 48u);
    std::uint64_t total = 0;
    for (const auto &[move, nodes] : branches)
        total += nodes;
    EXPECT_EQ(total, 97862u);
}

} // namespace
