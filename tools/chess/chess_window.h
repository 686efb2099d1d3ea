#pragma once

#include "tools/chess/game.h"

#include <QWidget>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace chess {
class ChessBoard;
}

// The "Chessboard" tool window: the board and its control panel. A tool
// window that stays on top, centred on the screen when first shown.
class TChess : public QWidget
{
    Q_OBJECT
public:
    explicit TChess(QWidget *parent = nullptr);
    ~TChess() override;

    chess::ChessBoard *board() const { return m_board; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QGroupBox *makeSideGroup(const QString &objectName, const QString &title,
                             QRadioButton *&computer);
    void refreshMoveList();
    void placeSideGroups();
    void showResult(chess::GameResult result);

    chess::ChessBoard *m_board;
    QListWidget *m_moveList;
    QPushButton *m_back;
    QPushButton *m_forward;
    QPushButton *m_new;
    QGroupBox *m_blackGroup; // RadioGroup1: the computer plays black
    QGroupBox *m_whiteGroup; // RadioGroup2: the computer plays white
    QRadioButton *m_blackComputer = nullptr;
    QRadioButton *m_whiteComputer = nullptr;
    QCheckBox *m_whiteOnTop;
    QComboBox *m_pieceSet;
    QCheckBox *m_coordinates;
    QCheckBox *m_boardLines;
    QPushButton *m_move;
    QPushButton *m_stop;
    QComboBox *m_engine;
    QSpinBox *m_depth;
    QBoxLayout *m_panel;
    bool m_centred = false;
};
