#pragma once

#include "tools/chess/engine_runner.h"
#include "tools/chess/game.h"
#include "tools/chess/piece_set.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QMenu;

namespace chess {

// The chessboard: shows the game, takes moves by drag and drop or by two
// clicks (legal targets marked, promotion piece asked), and lets the engine
// play the sides given to the computer on its worker thread.
//
// Taking back, replaying or jumping to a move pauses the computer so the
// position can be looked at; a move on the board, "New", a change of the
// computer's sides or moveNow() lets it play again.
class ChessBoard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int SquareSize = 41;
    static constexpr int BorderSize = 24;

    explicit ChessBoard(QWidget *parent = nullptr);
    ~ChessBoard() override;

    const Game &game() const { return m_game; }

    void newGame(const Position &start = Position());
    bool takeBack();
    bool replay();
    bool goToMove(int moveNumber, bool whiteToMove);
    // Plays a legal move for the side to move, as a move on the board does.
    bool playMove(Move m);

    void setFlipped(bool whiteOnTop);
    bool isFlipped() const { return m_flipped; }
    void setCoordinates(bool on);
    bool coordinates() const { return m_coordinates; }
    void setBoardLines(bool on);
    bool boardLines() const { return m_boardLines; }
    void setPieceSet(int index);
    int pieceSet() const { return m_pieceSet.index(); }

    void setComputerPlays(Color side, bool computer);
    bool computerPlays(Color side) const { return m_computer[side]; }
    void setEngine(EngineKind kind) { m_engineKind = kind; }
    EngineKind engine() const { return m_engineKind; }
    void setSearchDepth(int depth) { m_depth = depth; }
    int searchDepth() const { return m_depth; }
    void setEngineSeed(std::uint32_t seed) { m_runner->setSeed(seed); }

    // Makes the engine move for the side to move now: cuts a search in
    // progress short, or starts one.
    void moveNow();
    // Abandons the engine's thinking; the computer waits until told again.
    void stopThinking();
    bool isThinking() const { return m_runner->isThinking(); }

    QRect squareRect(Square s) const;
    Square squareAt(const QPoint &pos) const;
    Square selectedSquare() const { return m_selected; }
    // Squares the selected piece may go to.
    Bitboard targets() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void moveMade();
    void positionChanged();
    void gameOver(chess::GameResult result);
    void thinkingChanged(bool thinking);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void onEngineMove(Move m);
    void afterMove();
    void maybeStartEngine();
    void startEngine();
    void cancelEngine();
    // After a step through the game's history: shows the position, paused.
    bool browsed(bool stepped);
    void select(Square s);
    void tryMove(Square from, Square to);
    void askPromotion(Square from, Square to);
    bool canMoveByHand() const;

    Game m_game;
    EngineRunner *m_runner;
    PieceSet m_pieceSet;
    QPixmap m_lightTexture;
    QPixmap m_darkTexture;
    bool m_flipped = false;
    bool m_coordinates = false;
    bool m_boardLines = false;
    bool m_computer[2] = {false, false};
    bool m_paused = false;
    EngineKind m_engineKind = EngineKind::Mervosk;
    int m_depth = 3;

    Square m_selected = NoSquare;
    Square m_pressSquare = NoSquare;
    bool m_selectedBeforePress = false;
    bool m_dragging = false;
    QPoint m_pressPos;
    QPoint m_dragPos;
    QPointer<QMenu> m_promotionMenu;
};

} // namespace chess
