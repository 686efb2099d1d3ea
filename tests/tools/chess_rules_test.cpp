#include "tools/chess/game.h"
#include "tools/chess/notation.h"
#include "tools/chess/position.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace chess;

namespace {

Position fen(const char *text)
{
    std::string error;
    const auto pos = Position::fromFen(text, &error);
    EXPECT_TRUE(pos) << text << ": " << error;
    return pos ? *pos : Position();
}

// ---- FEN ---------------------------------------------------------------------

TEST(Fen, RoundTripsItsOwnOutput)
{
    for (const char *text : {
             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
             "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
             "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
             "8/8/8/8/3k4/8/4K3/8 b - - 47 103",
         })
        EXPECT_EQ(fen(text).fen(), text);
    EXPECT_EQ(Position().fen(), std::string(StartFen));
}

TEST(Fen, DropsAnEnPassantSquareNoPawnCanUse)
{
    // After 1. e4 no black pawn stands beside e4, so the square means nothing
    // and must not make otherwise equal positions differ.
    const Position p = fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(p.enPassantSquare(), NoSquare);
    EXPECT_EQ(p.key(), fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1").key());
}

TEST(Fen, DropsCastlingRightsWithoutKingOrRook)
{
    EXPECT_EQ(fen("r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1").castlingRights(),
              WhiteKingSide | BlackQueenSide);
}

struct BadFen
{
    const char *name;
    const char *fen;
};

class FenRejects : public testing::TestWithParam<BadFen>
{
};

TEST_P(FenRejects, WithAReason)
{
    std::string error;
    EXPECT_FALSE(Position::fromFen(GetParam().fen, &error));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FenRejects,
    testing::Values(BadFen{"Empty", ""}, BadFen{"TooFewFields", "8/8/8/8/8/8/8/K6k w"},
                    BadFen{"NoBlackKing", "8/8/8/8/8/8/8/K7 w - - 0 1"},
                    BadFen{"TwoWhiteKings", "k7/8/8/8/8/8/8/KK6 w - - 0 1"},
                    BadFen{"RankTooLong", "k8/8/8/8/8/8/8/K7 w - - 0 1"},
                    BadFen{"SevenRanks", "k7/8/8/8/8/8/K7 w - - 0 1"},
                    BadFen{"PawnOnLastRank", "k6P/8/8/8/8/8/8/K7 w - - 0 1"},
                    BadFen{"UnknownPiece", "k7/8/8/8/8/8/8/K6x w - - 0 1"},
                    BadFen{"BadSide", "k7/8/8/8/8/8/8/K7 x - - 0 1"},
                    BadFen{"BadCastling", "k7/8/8/8/8/8/8/K7 w X - 0 1"},
                    BadFen{"BadEnPassant", "k7/8/8/8/8/8/8/K7 w - e5 0 1"},
                    BadFen{"BadClock", "k7/8/8/8/8/8/8/K7 w - - x 1"},
                    BadFen{"SideNotToMoveInCheck", "k6R/8/8/8/8/8/8/K7 w - - 0 1"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- castling, en passant, promotion, pins ----------------------------------

struct LegalityCase
{
    const char *name;
    const char *fen;
    const char *move;
    bool legal;
};

class Legality : public testing::TestWithParam<LegalityCase>
{
};

TEST_P(Legality, OfOneMove)
{
    const LegalityCase &c = GetParam();
    EXPECT_EQ(!fen(c.fen).fromCoordinate(c.move).isNull(), c.legal) << c.move;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Legality,
    testing::Values(
        LegalityCase{"CastleShort", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", true},
        LegalityCase{"CastleLong", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", true},
        LegalityCase{"CastleThroughCheck", "4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false},
        LegalityCase{"OtherWingUnaffected", "4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", true},
        LegalityCase{"CastleOutOfCheck", "4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false},
        LegalityCase{"CastleLongOutOfCheck", "4r1k1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", false},
        LegalityCase{"CastleIntoCheck", "3k2r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", false},
        // Only the rook crosses b1, so an attack there does not matter...
        LegalityCase{"LongCastleWithB1Attacked", "1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1",
                     true},
        // ...but a piece standing there does.
        LegalityCase{"LongCastleWithB1Occupied", "4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", "e1c1",
                     false},
        LegalityCase{"CastleWithoutRight", "4k3/8/8/8/8/8/8/R3K2R w Q - 0 1", "e1g1", false},
        LegalityCase{"BlackCastles", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8c8", true},
        LegalityCase{"EnPassant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", true},
        LegalityCase{"EnPassantPinnedAlongRank", "8/8/8/K2pP2r/8/8/8/4k3 w - d6 0 1", "e5d6",
                     false},
        LegalityCase{"EnPassantPinnedOffDiagonal", "4k3/6b1/8/3pP3/8/8/1K6/8 w - d6 0 1", "e5d6",
                     false},
        LegalityCase{"EnPassantAlongThePinLine", "4k3/2b5/8/3pP3/8/6K1/8/8 w - d6 0 1", "e5d6",
                     true},
        LegalityCase{"EnPassantTakesTheCheckingPawn", "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1", "e4d3",
                     true},
        LegalityCase{"PromoteToQueen", "8/P6k/8/8/8/8/8/K7 w - - 0 1", "a7a8q", true},
        LegalityCase{"PromoteToRook", "8/P6k/8/8/8/8/8/K7 w - - 0 1", "a7a8r", true},
        LegalityCase{"PromoteToBishop", "8/P6k/8/8/8/8/8/K7 w - - 0 1", "a7a8b", true},
        LegalityCase{"PromoteToKnight", "8/P6k/8/8/8/8/8/K7 w - - 0 1", "a7a8n", true},
        LegalityCase{"PromotionNeedsAPiece", "8/P6k/8/8/8/8/8/K7 w - - 0 1", "a7a8", false},
        LegalityCase{"PinnedKnight", "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1", "e2c3", false},
        LegalityCase{"KingNextToKing", "8/8/8/3k4/8/3K4/8/8 w - - 0 1", "d3d4", false},
        LegalityCase{"KingAlongTheCheckingRay", "4r1k1/8/8/8/8/8/8/4K3 w - - 0 1", "e1e2", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UnusualMoves, CastlingMovesBothPieces)
{
    Position p = fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    p.play(p.fromCoordinate("e1c1"));
    p.play(p.fromCoordinate("e8g8"));
    EXPECT_EQ(p.fen(), "r4rk1/8/8/8/8/8/8/2KR3R w - - 2 2");
}

TEST(UnusualMoves, EnPassantRemovesThePassedPawn)
{
    Position p = fen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    p.play(p.fromCoordinate("e5d6"));
    EXPECT_EQ(p.fen(), "4k3/8/3P4/8/8/8/8/4K3 b - - 0 1");
}

TEST(UnusualMoves, UnderPromotionPlacesTheChosenPiece)
{
    Position p = fen("8/P6k/8/8/8/8/8/K7 w - - 5 9");
    p.play(p.fromCoordinate("a7a8n"));
    EXPECT_EQ(p.fen(), "N7/7k/8/8/8/8/8/K7 b - - 0 9");
}

TEST(UnusualMoves, CapturingARookTakesItsCastlingRight)
{
    Position p = fen("r3k2r/8/8/8/8/8/6B1/R3K2R w KQkq - 0 1");
    p.play(p.fromCoordinate("g2a8"));
    EXPECT_EQ(p.castlingRights(), WhiteKingSide | WhiteQueenSide | BlackKingSide);
    p.play(p.fromCoordinate("e8f8"));
    EXPECT_EQ(p.castlingRights(), WhiteKingSide | WhiteQueenSide);
}

TEST(UnusualMoves, IncrementalKeyMatchesAFreshOne)
{
    // The key kept up to date move by move must equal the key of the same
    // position read from its FEN, through castling, en passant and promotion.
    Position p = fen("r3k2r/1P4pp/8/3pP3/8/8/6PP/R3K2R w KQkq d6 0 1");
    for (const char *m : {"e5d6", "e8g8", "b7a8q", "f8a8", "e1c1"}) {
        const Move move = p.fromCoordinate(m);
        ASSERT_FALSE(move.isNull()) << m;
        p.play(move);
        EXPECT_EQ(p.key(), fen(p.fen().c_str()).key()) << "after " << m;
    }
}

// ---- game results ------------------------------------------------------------

Game playSan(Game game, const std::vector<const char *> &moves)
{
    for (const char *san : moves) {
        const Move m = fromSan(game.position(), san);
        EXPECT_FALSE(m.isNull()) << san;
        EXPECT_TRUE(game.play(m)) << san;
    }
    return game;
}

TEST(GameResult, FoolsMate)
{
    const Game g = playSan(Game(), {"f3", "e5", "g4", "Qh4#"});
    EXPECT_EQ(g.result(), GameResult::BlackMates);
    EXPECT_TRUE(isMate(g.result()));
}

TEST(GameResult, NoMoveIsPlayedOnceTheGameIsDrawn)
{
    Game g(fen("4k3/8/8/8/8/8/8/R3K3 b - - 100 80"));
    const Move legal = g.position().fromCoordinate("e8d7");
    ASSERT_FALSE(legal.isNull());
    EXPECT_FALSE(g.play(legal));
    EXPECT_EQ(g.moveCount(), 0);
}

struct ResultCase
{
    const char *name;
    const char *fen;
    GameResult result;
};

class ResultOfPosition : public testing::TestWithParam<ResultCase>
{
};

TEST_P(ResultOfPosition, IsDetected)
{
    EXPECT_EQ(Game(fen(GetParam().fen)).result(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultOfPosition,
    testing::Values(
        ResultCase{"Stalemate", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", GameResult::Stalemate},
        ResultCase{"BackRankMate", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", GameResult::WhiteMates},
        ResultCase{"KingsOnly", "8/8/4k3/8/8/3K4/8/8 w - - 0 1", GameResult::InsufficientMaterial},
        ResultCase{"LoneBishop", "8/8/4k3/8/8/3KB3/8/8 w - - 0 1",
                   GameResult::InsufficientMaterial},
        ResultCase{"LoneKnight", "8/8/4k3/8/8/3K4/8/6n1 w - - 0 1",
                   GameResult::InsufficientMaterial},
        ResultCase{"BishopsOnOneColour", "8/2b5/4k3/8/8/3K4/8/2B5 w - - 0 1",
                   GameResult::InsufficientMaterial},
        ResultCase{"BishopsOnBothColours", "8/3b4/4k3/8/8/3K4/8/2B5 w - - 0 1",
                   GameResult::Ongoing},
        ResultCase{"TwoKnightsCanStillMate", "8/8/4k3/8/8/3K4/8/1NN5 w - - 0 1",
                   GameResult::Ongoing},
        ResultCase{"APawnCanStillPromote", "8/8/4k3/8/8/3K4/3P4/8 w - - 0 1", GameResult::Ongoing},
        ResultCase{"FiftyMovesReached", "4k3/8/8/8/8/8/8/R3K3 b - - 100 80",
                   GameResult::FiftyMoves},
        // Mate on the hundredth half-move still wins.
        ResultCase{"MateBeatsFiftyMoves", "R6k/8/6K1/8/8/8/8/8 b - - 100 80",
                   GameResult::WhiteMates}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GameResult, FiftyMoveRuleCountsOnlyQuietMoves)
{
    const Game quiet = playSan(Game(fen("4k3/8/8/8/8/8/r7/R3K3 w - - 99 80")), {"Kd1"});
    EXPECT_EQ(quiet.result(), GameResult::FiftyMoves);
    const Game capture = playSan(Game(fen("4k3/8/8/8/8/8/r7/R3K3 w - - 99 80")), {"Rxa2"});
    EXPECT_EQ(capture.result(), GameResult::Ongoing);
    EXPECT_EQ(capture.position().halfmoveClock(), 0);
}

TEST(GameResult, ThreefoldRepetition)
{
    Game g = playSan(Game(), {"Nf3", "Nf6", "Ng1", "Ng8"});
    EXPECT_EQ(g.repetitions(), 2);
    EXPECT_EQ(g.result(), GameResult::Ongoing);
    g = playSan(g, {"Nf3", "Nf6", "Ng1"});
    EXPECT_EQ(g.result(), GameResult::Ongoing);
    g = playSan(g, {"Ng8"});
    EXPECT_EQ(g.repetitions(), 3);
    EXPECT_EQ(g.result(), GameResult::Repetition);
}

TEST(GameResult, RepetitionNeedsTheSameSideToMove)
{
    // Same pieces, other side to move: not the same position.
    const Game g = playSan(Game(fen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1")),
                           {"Ra2", "Kd8", "Ra1", "Ke8", "Ra2", "Kd8", "Ra1"});
    EXPECT_EQ(g.repetitions(), 2);
    EXPECT_EQ(g.result(), GameResult::Ongoing);
}

// ---- navigation and the move list ------------------------------------------

TEST(GameNavigation, BackForwardAndReplace)
{
    Game g = playSan(Game(), {"e4", "e5", "Nf3", "Nc6"});
    const Position afterTwo = playSan(Game(), {"e4", "e5"}).position();
    EXPECT_TRUE(g.back());
    EXPECT_TRUE(g.back());
    EXPECT_EQ(g.position(), afterTwo);
    EXPECT_EQ(g.moveCount(), 4) << "taken-back moves stay for replay";
    EXPECT_TRUE(g.forward());
    EXPECT_EQ(g.sanAt(g.currentPly() - 1), "Nf3");
    EXPECT_TRUE(g.goToPly(0));
    EXPECT_FALSE(g.back());
    EXPECT_TRUE(g.goToPly(4));
    EXPECT_FALSE(g.forward());

    // A different move after taking back replaces the rest of the game.
    g.goToPly(2);
    g = playSan(g, {"Bc4"});
    EXPECT_EQ(g.moveCount(), 3);
    EXPECT_EQ(g.moveListEntries(), (std::vector<std::string>{"1. e4", "1... e5", "2. Bc4"}));
}

TEST(GameNavigation, MoveListEntryAddressesThePositionAfterIt)
{
    // Entry i of the list is reached by move number (i + 1) / 2 + 1 with
    // white to move when i + 1 is even.
    Game g = playSan(Game(), {"d4", "d5", "c4", "e6", "Nc3"});
    std::vector<Position> after;
    {
        Game replay;
        for (int i = 0; i < g.moveCount(); ++i) {
            replay.play(g.moveAt(i));
            after.push_back(replay.position());
        }
    }
    for (int i = 0; i < g.moveCount(); ++i) {
        ASSERT_TRUE(g.goToMove((i + 1) / 2 + 1, (i + 1) % 2 == 0)) << i;
        EXPECT_EQ(g.currentPly(), i + 1);
        EXPECT_EQ(g.position(), after[std::size_t(i)]);
    }
    EXPECT_FALSE(g.goToMove(10, true));
}

TEST(GameNavigation, ListStartsFromAPositionWithBlackToMove)
{
    const Game g = playSan(Game(fen("4k3/8/8/8/8/8/8/R3K3 b - - 0 30")), {"Kd7", "Ra7+"});
    EXPECT_EQ(g.moveListEntries(), (std::vector<std::string>{"30... Kd7", "31. Ra7+"}));
}

} // namespace
