#include "gui_test_main.h"

#include "tools/chess/chess_board.h"
#include "tools/chess/chess_window.h"
#include "tools/chess/notation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace chess;

class ChessWindowTest : public QObject
{
    Q_OBJECT

private:
    template <typename T> static T *child(QWidget *w, const char *name)
    {
        T *found = w->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child %s", name);
        return found;
    }

    static QRadioButton *sideButton(QWidget *w, const char *group, const QString &text)
    {
        for (QRadioButton *b : child<QGroupBox>(w, group)->findChildren<QRadioButton *>())
            if (b->text() == text)
                return b;
        qFatal("no %s button in %s", qPrintable(text), group);
    }

    static Square sq(const char *name) { return makeSquare(name[0] - 'a', name[1] - '1'); }

    static void clickSquare(ChessBoard *board, const char *name)
    {
        QTest::mouseClick(board, Qt::LeftButton, {}, board->squareRect(sq(name)).center());
    }

    static void dragPiece(ChessBoard *board, const char *from, const char *to)
    {
        const QPoint a = board->squareRect(sq(from)).center();
        const QPoint b = board->squareRect(sq(to)).center();
        QTest::mousePress(board, Qt::LeftButton, {}, a);
        QMouseEvent move(QEvent::MouseMove, (a + b) / 2, board->mapToGlobal((a + b) / 2),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(board, &move);
        QMouseEvent move2(QEvent::MouseMove, b, board->mapToGlobal(b), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(board, &move2);
        QTest::mouseRelease(board, Qt::LeftButton, {}, b);
    }

private Q_SLOTS:
    void windowCaptionsAndDefaults()
    {
        TChess w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Chessboard"));
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(child<QComboBox>(&w, "ComboBox1")->count(), 3);
        QCOMPARE(child<QComboBox>(&w, "ComboBox1")->itemText(0), QStringLiteral("SetKorvel40"));
        QCOMPARE(child<QComboBox>(&w, "ComboBox2")->itemText(1), QStringLiteral("Custom (random)"));
        QCOMPARE(child<QSpinBox>(&w, "SpinEdit1")->value(), 3);
        QVERIFY(sideButton(&w, "RadioGroup1", "Human")->isChecked());
        QVERIFY(sideButton(&w, "RadioGroup2", "Human")->isChecked());
        QCOMPARE(w.board()->size(), QSize(8 * 41 + 2 * 24, 8 * 41 + 2 * 24));
    }

    void searchDepthReachesTheEngine()
    {
        TChess w;
        child<QSpinBox>(&w, "SpinEdit1")->setValue(5);
        QCOMPARE(w.board()->searchDepth(), 5);
        child<QComboBox>(&w, "ComboBox2")->setCurrentIndex(1);
        QCOMPARE(w.board()->engine(), EngineKind::Random);
    }

    void movesByDragAndByTwoClicks()
    {
        TChess w;
        w.show();
        ChessBoard *board = w.board();
        auto *list = child<QListWidget>(&w, "ListBox1");

        dragPiece(board, "e2", "e4");
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("1. e4"));

        // First click selects and marks the targets; the second moves.
        clickSquare(board, "g8");
        QCOMPARE(board->selectedSquare(), sq("g8"));
        QCOMPARE(board->targets(), bit(sq("f6")) | bit(sq("h6")));
        clickSquare(board, "f6");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QStringLiteral("1... Nf6"));

        // An illegal drop changes nothing.
        dragPiece(board, "d2", "d5");
        QCOMPARE(list->count(), 2);
        QCOMPARE(board->game().position().pieceAt(sq("d2")), WhitePawn);
        // Nor can the side not to move be picked up.
        clickSquare(board, "e7");
        QCOMPARE(board->selectedSquare(), NoSquare);
    }

    void promotionAsksForThePiece()
    {
        TChess w;
        w.show();
        ChessBoard *board = w.board();
        board->newGame(*Position::fromFen("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1"));
        dragPiece(board, "b7", "b8");
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = board->findChild<QMenu *>("promotionMenu")) && menu->isVisible());
        QStringList names;
        for (QAction *a : menu->actions())
            names << a->text();
        QCOMPARE(names, (QStringList{"Queen", "Rook", "Bishop", "Knight"}));
        menu->actions().at(3)->trigger();
        menu->hide();
        QCOMPARE(board->game().moveCount(), 1);
        QCOMPARE(QString::fromStdString(board->game().sanAt(0)), QStringLiteral("b8=N"));
        QCOMPARE(board->game().position().pieceAt(sq("b8")), WhiteKnight);
    }

    void backForwardAndClickToGo()
    {
        TChess w;
        w.show();
        ChessBoard *board = w.board();
        for (const char *san : {"e4", "c5", "Nf3", "d6"})
            QVERIFY(board->playMove(fromSan(board->game().position(), san)));
        auto *list = child<QListWidget>(&w, "ListBox1");
        auto *back = child<QPushButton>(&w, "ButtonBack");
        auto *forward = child<QPushButton>(&w, "ButtonForward");
        QCOMPARE(list->currentRow(), 3);
        QVERIFY(!forward->isEnabled());

        QTest::mouseClick(back, Qt::LeftButton);
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(board->game().currentPly(), 2);
        QCOMPARE(list->count(), 4);
        QCOMPARE(list->currentRow(), 1);
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(board->game().currentPly(), 3);

        // Clicking entry 0 ("1. e4") shows the position after it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        QCOMPARE(board->game().currentPly(), 1);
        QCOMPARE(board->game().position().sideToMove(), Black);

        QTest::mouseClick(child<QPushButton>(&w, "ButtonNew"), Qt::LeftButton);
        QCOMPARE(list->count(), 0);
        QCOMPARE(board->game().position(), Position());
    }

    void whiteOnTopTurnsBoardAndSwapsGroups()
    {
        TChess w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *blackGroup = child<QGroupBox>(&w, "RadioGroup1");
        auto *whiteGroup = child<QGroupBox>(&w, "RadioGroup2");
        ChessBoard *board = w.board();
        QVERIFY(blackGroup->y() < whiteGroup->y());
        QVERIFY(board->squareRect(sq("a1")).y() > board->squareRect(sq("a8")).y());

        QTest::mouseClick(child<QCheckBox>(&w, "CheckWhiteOnTop"), Qt::LeftButton);
        QTRY_VERIFY(blackGroup->y() > whiteGroup->y());
        QVERIFY(board->isFlipped());
        QVERIFY(board->squareRect(sq("a1")).y() < board->squareRect(sq("a8")).y());
        QVERIFY(board->squareRect(sq("a1")).x() > board->squareRect(sq("h1")).x());

        QTest::mouseClick(child<QCheckBox>(&w, "CheckWhiteOnTop"), Qt::LeftButton);
        QTRY_VERIFY(blackGroup->y() < whiteGroup->y());
    }

    void boardOptionsChangeThePicture()
    {
        TChess w;
        w.show();
        ChessBoard *board = w.board();
        const QImage plain = board->grab().toImage();
        QTest::mouseClick(child<QCheckBox>(&w, "CheckCoordinates"), Qt::LeftButton);
        const QImage withCoordinates = board->grab().toImage();
        QVERIFY(withCoordinates != plain);
        QTest::mouseClick(child<QCheckBox>(&w, "CheckCoordinates"), Qt::LeftButton);
        QCOMPARE(board->grab().toImage(), plain);
        QTest::mouseClick(child<QCheckBox>(&w, "CheckBoardlines"), Qt::LeftButton);
        QVERIFY(board->grab().toImage() != plain);
    }

    void pieceSetsAreDistinct()
    {
        TChess w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *sets = child<QComboBox>(&w, "ComboBox1");
        const QString shots = qEnvironmentVariable("PAGELORN_CHESS_SCREENSHOTS");
        QList<QImage> images;
        for (int i = 0; i < sets->count(); ++i) {
            sets->setCurrentIndex(i);
            QCOMPARE(w.board()->pieceSet(), i);
            images << w.board()->grab().toImage();
            if (!shots.isEmpty())
                w.grab().save(shots + QStringLiteral("/chess-%1.png").arg(sets->itemText(i)));
        }
        QVERIFY(images[0] != images[1]);
        QVERIFY(images[0] != images[2]);
        QVERIFY(images[1] != images[2]);

        if (!shots.isEmpty()) {
            // The other options, with a game under way and a piece picked up.
            sets->setCurrentIndex(0);
            for (const char *name : {"CheckCoordinates", "CheckBoardlines", "CheckWhiteOnTop"})
                QTest::mouseClick(child<QCheckBox>(&w, name), Qt::LeftButton);
            for (const char *san : {"e4", "e5", "Nf3", "Nc6", "Bb5", "a6", "Bxc6", "dxc6"})
                QVERIFY(w.board()->playMove(fromSan(w.board()->game().position(), san)));
            clickSquare(w.board(), "f3");
            w.grab().save(shots + QStringLiteral("/chess-options.png"));
        }
    }

    void computerAgainstComputerPlaysOnAndStartsOver()
    {
        TChess w;
        w.show();
        ChessBoard *board = w.board();
        board->setEngineSeed(42);
        child<QSpinBox>(&w, "SpinEdit1")->setValue(1);

        // The message boxes are answered as a user would, by pressing OK.
        QStringList messages;
        QList<GameResult> results;
        QTimer closer;
        connect(&closer, &QTimer::timeout, &w, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            messages << box->text();
            results << board->game().result();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        closer.start(20);

        QTest::mouseClick(sideButton(&w, "RadioGroup2", "Computer"), Qt::LeftButton);
        QTest::mouseClick(sideButton(&w, "RadioGroup1", "Computer"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(messages.size() >= 2, 240000);
        closer.stop();

        for (int i = 0; i < 2; ++i) {
            QVERIFY2(results[i] != GameResult::Ongoing, "box shown before the game ended");
            QCOMPARE(messages[i],
                     isMate(results[i]) ? QStringLiteral("Mate") : QStringLiteral("Draw"));
        }
        // The third game is under way on its own.
        QTRY_VERIFY_WITH_TIMEOUT(board->game().moveCount() > 0, 30000);

        QTest::mouseClick(sideButton(&w, "RadioGroup1", "Human"), Qt::LeftButton);
        QTest::mouseClick(sideButton(&w, "RadioGroup2", "Human"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!board->isThinking(), 30000);
    }

    void randomEngineAgainstItself()
    {
        TChess w;
        w.show();
        ChessBoard *board = w.board();
        board->setEngineSeed(9);
        child<QComboBox>(&w, "ComboBox2")->setCurrentIndex(1);
        bool finished = false;
        connect(board, &ChessBoard::gameOver, &w, [&] {
            finished = true;
            QTest::mouseClick(sideButton(&w, "RadioGroup1", "Human"), Qt::LeftButton);
            QTest::mouseClick(sideButton(&w, "RadioGroup2", "Human"), Qt::LeftButton);
        });
        QTimer closer;
        connect(&closer, &QTimer::timeout, &w, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->button(QMessageBox::Ok)->click();
        });
        closer.start(20);
        // Every move the random engine plays is checked again by the game,
        // which refuses anything illegal.
        int moves = 0;
        connect(board, &ChessBoard::moveMade, &w, [&] { ++moves; });
        QTest::mouseClick(sideButton(&w, "RadioGroup1", "Computer"), Qt::LeftButton);
        QTest::mouseClick(sideButton(&w, "RadioGroup2", "Computer"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(finished, 120000);
        QVERIFY(moves > 0);
    }

    void moveAndStopButtons()
    {
        TChess w;
        w.show();
        ChessBoard *board = w.board();
        board->newGame(*Position::fromFen(
            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"));
        child<QSpinBox>(&w, "SpinEdit1")->setValue(10);
        auto *move = child<QPushButton>(&w, "ButtonMove");
        auto *stop = child<QPushButton>(&w, "ButtonStop");

        // "Move" starts the engine for the side to move; a second press
        // makes it play what it has found so far.
        QTest::mouseClick(move, Qt::LeftButton);
        QVERIFY(board->isThinking());
        QVERIFY(stop->isEnabled());
        QTest::mouseClick(move, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(board->game().moveCount(), 1, 30000);
        QVERIFY(!board->isThinking());

        // "Stop" abandons the thinking at once, without a move.
        QTest::mouseClick(sideButton(&w, "RadioGroup1", "Computer"), Qt::LeftButton);
        QVERIFY(board->isThinking());
        QTest::mouseClick(stop, Qt::LeftButton);
        QVERIFY(!board->isThinking());
        QVERIFY(!stop->isEnabled());
        QCOMPARE(board->game().moveCount(), 1);
    }
};

PAGELORN_GUI_TEST_MAIN(ChessWindowTest)
#include "chess_window_test.moc"
