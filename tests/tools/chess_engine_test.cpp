#include "tools/chess/engine.h"
#include "tools/chess/engine_runner.h"
#include "tools/chess/game.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

using namespace chess;

namespace {

Position fen(const char *text)
{
    const auto pos = Position::fromFen(text);
    EXPECT_TRUE(pos) << text;
    return pos ? *pos : Position();
}

Mervosk::Result think(const Position &pos, int depth, std::uint32_t seed = 1)
{
    Mervosk engine;
    engine.setSeed(seed);
    const std::atomic<bool> stop{false};
    return engine.search(pos, {}, depth, stop);
}

// The same position with colours swapped and the board turned over.
std::string mirrored(const std::string &text)
{
    const std::string board = text.substr(0, text.find(' '));
    std::string rest = text.substr(text.find(' ') + 1);
    std::vector<std::string> ranks;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= board.size(); ++i)
        if (i == board.size() || board[i] == '/') {
            ranks.push_back(board.substr(start, i - start));
            start = i + 1;
        }
    std::reverse(ranks.begin(), ranks.end());
    std::string out;
    for (const auto &r : ranks) {
        for (char c : r)
            out += std::isalpha(static_cast<unsigned char>(c))
                       ? char(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c)
                                                                          : std::toupper(c))
                       : c;
        out += '/';
    }
    out.pop_back();
    const char side = rest[0] == 'w' ? 'b' : 'w';
    std::string castling = rest.substr(2, rest.find(' ', 2) - 2);
    std::string swapped;
    for (char c : std::string("KQkq"))
        for (char have : castling)
            if (have ==
                (std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c)))
                swapped += c;
    if (swapped.empty())
        swapped = "-";
    return out + ' ' + side + ' ' + swapped + " - 0 1";
}

TEST(Evaluation, IsTheSameForBothColours)
{
    for (const char *text : {
             "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
             "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
             "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
             "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
             "8/8/8/4k3/8/8/3QK3/8 w - - 0 1",
         }) {
        const Position p = fen(text);
        const Position m = fen(mirrored(text).c_str());
        EXPECT_EQ(evaluate(p), evaluate(m)) << text;
    }
}

TEST(Evaluation, CountsMaterial)
{
    // A side a queen up is well ahead, from either side's view.
    const Position up = fen("rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_GT(evaluate(up), 700);
    const Position down = fen("rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
    EXPECT_LT(evaluate(down), -700);
}

struct BestMoveCase
{
    const char *name;
    const char *fen;
    int depth;
    const char *expected;
};

class BestMove : public testing::TestWithParam<BestMoveCase>
{
};

TEST_P(BestMove, IsFound)
{
    const BestMoveCase &c = GetParam();
    const Position pos = fen(c.fen);
    EXPECT_EQ(pos.toCoordinate(think(pos, c.depth).best), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BestMove,
    testing::Values(
        BestMoveCase{"BackRankMate", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 2, "a1a8"},
        BestMoveCase{"TakesTheHangingQueen", "4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1", 2, "d2d5"},
        BestMoveCase{"TakesThePawnThatAttacksTheQueen", "7k/8/8/8/3p4/4Q3/8/4K3 w - - 0 1", 3,
                     "e3d4"},
        BestMoveCase{"Promotes", "8/P7/8/8/8/k7/8/6K1 w - - 0 1", 3, "a7a8q"},
        BestMoveCase{"BlackTakesTheRook", "4k3/8/8/8/8/8/r7/R5K1 b - - 0 1", 2, "a2a1"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Mervosk, FindsMateInTwoAndPlaysItOut)
{
    Game game(fen("k7/8/2K5/8/8/8/8/7R w - - 0 1"));
    const auto first = think(game.position(), 4);
    EXPECT_EQ(first.score, MateScore - 3);
    for (int ply = 0; ply < 3 && game.result() == GameResult::Ongoing; ++ply)
        ASSERT_TRUE(game.play(think(game.position(), 4).best));
    EXPECT_EQ(game.result(), GameResult::WhiteMates);
}

TEST(Mervosk, TakesAPerpetualCheckWhenMaterialIsLost)
{
    // Queen against two rooks and two knights, with mate threatened on the
    // back rank: only endless checks from f4 and c1 save black, and the
    // search must score that repetition as a draw.
    const Position pos = fen("6k1/RR3ppp/8/NN6/8/7P/5PPK/2q5 b - - 0 1");
    const auto result = think(pos, 5);
    EXPECT_EQ(pos.toCoordinate(result.best), "c1f4");
    EXPECT_GE(result.score, -50);
    EXPECT_LE(result.score, 50);
}

TEST(Mervosk, AnswersAtOnceWhenAlreadyStopped)
{
    Mervosk engine;
    const std::atomic<bool> stop{true};
    const Position pos =
        fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const auto result = engine.search(pos, {}, MaxSearchDepth, stop);
    EXPECT_TRUE(pos.isLegal(result.best));
    EXPECT_LT(result.nodes, 5000u);
}

TEST(Mervosk, NoMoveInAFinishedPosition)
{
    EXPECT_TRUE(think(fen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"), 3).best.isNull());
}

TEST(Mervosk, MatesARandomPlayer)
{
    Game game;
    Mervosk engine;
    engine.setSeed(7);
    std::mt19937 rng(7);
    const std::atomic<bool> stop{false};
    while (game.result() == GameResult::Ongoing && game.moveCount() < 400) {
        const Move m = game.position().sideToMove() == White
                           ? engine.search(game.position(), game.reversibleHistory(), 2, stop).best
                           : randomLegalMove(game.position(), rng);
        ASSERT_TRUE(game.play(m));
    }
    EXPECT_EQ(game.result(), GameResult::WhiteMates) << game.position().fen();
}

TEST(RandomEngine, PlaysOnlyLegalMovesToTheEndOfTheGame)
{
    std::mt19937 rng(11);
    for (int g = 0; g < 20; ++g) {
        Game game;
        while (game.result() == GameResult::Ongoing) {
            const Move m = randomLegalMove(game.position(), rng);
            ASSERT_TRUE(game.position().isLegal(m)) << game.position().fen();
            ASSERT_TRUE(game.play(m));
        }
        EXPECT_TRUE(randomLegalMove(game.position(), rng).isNull() || isDraw(game.result()));
    }
}

TEST(RandomEngine, ChoosesEveryMoveAboutEquallyOften)
{
    // Four promotions share one pair of squares; each must still get its share.
    const Position pos = fen("8/P6k/8/8/8/8/8/K7 w - - 0 1");
    MoveList list;
    pos.legalMoves(list);
    std::mt19937 rng(3);
    std::map<std::uint16_t, int> seen;
    const int samples = 200 * list.size();
    for (int i = 0; i < samples; ++i)
        ++seen[randomLegalMove(pos, rng).raw()];
    ASSERT_EQ(int(seen.size()), list.size());
    for (const auto &[move, count] : seen) {
        EXPECT_GT(count, 130);
        EXPECT_LT(count, 270);
    }
}

// ---- the worker thread ---------------------------------------------------------

class RunnerTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "chess_engine_test";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            s_app = new QCoreApplication(argc, argv);
    }

    // Waits for the runner's answer, at most `ms` milliseconds.
    bool waitForAnswer(EngineRunner &runner, int ms)
    {
        QEventLoop loop;
        bool answered = false;
        QObject::connect(&runner, &EngineRunner::moveFound, &loop, [&](Move m) {
            answered = true;
            m_move = m;
            loop.quit();
        });
        QObject::connect(&runner, &EngineRunner::failed, &loop, [&] {
            answered = true;
            m_failed = true;
            loop.quit();
        });
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
        return answered;
    }

    static QCoreApplication *s_app;
    Move m_move;
    bool m_failed = false;
};

QCoreApplication *RunnerTest::s_app = nullptr;

TEST_F(RunnerTest, ReportsTheEnginesMove)
{
    EngineRunner runner;
    runner.setSeed(5);
    const Game game(fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1"));
    runner.start(game, EngineKind::Mervosk, 3);
    EXPECT_TRUE(runner.isThinking());
    ASSERT_TRUE(waitForAnswer(runner, 30000));
    EXPECT_EQ(game.position().toCoordinate(m_move), "a1a8");
    EXPECT_FALSE(runner.isThinking());
}

TEST_F(RunnerTest, MoveNowCutsADeepSearchShort)
{
    EngineRunner runner;
    const Game game(fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    runner.start(game, EngineKind::Mervosk, MaxSearchDepth);
    runner.moveNow();
    ASSERT_TRUE(waitForAnswer(runner, 30000));
    EXPECT_TRUE(game.position().isLegal(m_move));
}

TEST_F(RunnerTest, AStoppedSearchReportsNothing)
{
    EngineRunner runner;
    const Game game(fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
    runner.start(game, EngineKind::Mervosk, MaxSearchDepth);
    runner.stop();
    EXPECT_FALSE(runner.isThinking());
    // A fresh search right after is answered, the abandoned one is not.
    runner.start(Game(fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1")), EngineKind::Random, 1);
    ASSERT_TRUE(waitForAnswer(runner, 30000));
    EXPECT_TRUE(fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1").isLegal(m_move));
    EXPECT_FALSE(waitForAnswer(runner, 200)) << "a second answer arrived";
}

TEST_F(RunnerTest, FailsWithoutALegalMove)
{
    EngineRunner runner;
    runner.start(Game(fen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1")), EngineKind::Random, 1);
    ASSERT_TRUE(waitForAnswer(runner, 30000));
    EXPECT_TRUE(m_failed);
}

} // namespace
