#include "tools/chess/chess_window.h"

#include "tools/chess/chess_board.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace chess;

TChess::TChess(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_board(new ChessBoard(this))
{
    setObjectName(QStringLiteral("TChess"));
    setWindowTitle(tr("Chessboard"));

    m_moveList = new QListWidget(this);
    m_moveList->setObjectName(QStringLiteral("ListBox1"));
    m_moveList->setFixedWidth(110);
    auto *moveListLabel = new QLabel(tr("Movelist:"), this);
    moveListLabel->setBuddy(m_moveList);

    m_back = new QPushButton(QStringLiteral("<"), this);
    m_back->setObjectName(QStringLiteral("ButtonBack"));
    m_back->setAccessibleName(tr("Back"));
    m_back->setToolTip(tr("Take back one move"));
    m_forward = new QPushButton(QStringLiteral(">"), this);
    m_forward->setObjectName(QStringLiteral("ButtonForward"));
    m_forward->setAccessibleName(tr("Forward"));
    m_forward->setToolTip(tr("Replay one move"));
    for (QPushButton *b : {m_back, m_forward})
        b->setFixedWidth(52);
    m_new = new QPushButton(tr("New"), this);
    m_new->setObjectName(QStringLiteral("ButtonNew"));

    m_blackGroup = makeSideGroup(QStringLiteral("RadioGroup1"), tr("Black"), m_blackComputer);
    m_whiteGroup = makeSideGroup(QStringLiteral("RadioGroup2"), tr("White"), m_whiteComputer);

    m_whiteOnTop = new QCheckBox(tr("White on top"), this);
    m_whiteOnTop->setObjectName(QStringLiteral("CheckWhiteOnTop"));
    m_pieceSet = new QComboBox(this);
    m_pieceSet->setObjectName(QStringLiteral("ComboBox1"));
    m_pieceSet->addItems(PieceSet::names());
    auto *pieceSetLabel = new QLabel(tr("Piece set:"), this);
    pieceSetLabel->setBuddy(m_pieceSet);
    m_coordinates = new QCheckBox(tr("Coordinates"), this);
    m_coordinates->setObjectName(QStringLiteral("CheckCoordinates"));
    m_boardLines = new QCheckBox(tr("Boardlines"), this);
    m_boardLines->setObjectName(QStringLiteral("CheckBoardlines"));
    m_move = new QPushButton(tr("Move"), this);
    m_move->setObjectName(QStringLiteral("ButtonMove"));
    m_stop = new QPushButton(tr("Stop"), this);
    m_stop->setObjectName(QStringLiteral("ButtonStop"));
    m_stop->setEnabled(false);
    m_engine = new QComboBox(this);
    m_engine->setObjectName(QStringLiteral("ComboBox2"));
    m_engine->addItems({tr("Mervosk"), tr("Custom (random)")});
    auto *engineLabel = new QLabel(tr("Engine:"), this);
    engineLabel->setBuddy(m_engine);
    m_depth = new QSpinBox(this);
    m_depth->setObjectName(QStringLiteral("SpinEdit1"));
    m_depth->setRange(1, 10);
    m_depth->setValue(3);
    auto *depthLabel = new QLabel(tr("Searh depth"), this);
    depthLabel->setBuddy(m_depth);

    // Two columns between the side groups: the game on the left, the
    // board's options and the engine on the right.
    auto *gameColumn = new QVBoxLayout;
    gameColumn->addWidget(moveListLabel);
    gameColumn->addWidget(m_moveList, 1);
    auto *backForward = new QHBoxLayout;
    backForward->addWidget(m_back);
    backForward->addWidget(m_forward);
    gameColumn->addLayout(backForward);
    gameColumn->addWidget(m_new);

    auto *optionColumn = new QVBoxLayout;
    optionColumn->addWidget(m_whiteOnTop);
    optionColumn->addWidget(pieceSetLabel);
    optionColumn->addWidget(m_pieceSet);
    optionColumn->addWidget(m_coordinates);
    optionColumn->addWidget(m_boardLines);
    optionColumn->addSpacing(6);
    auto *moveStop = new QHBoxLayout;
    moveStop->addWidget(m_move);
    moveStop->addWidget(m_stop);
    optionColumn->addLayout(moveStop);
    optionColumn->addWidget(engineLabel);
    optionColumn->addWidget(m_engine);
    optionColumn->addWidget(depthLabel);
    optionColumn->addWidget(m_depth);
    optionColumn->addStretch(1);

    auto *columns = new QHBoxLayout;
    columns->addLayout(gameColumn);
    columns->addLayout(optionColumn);

    m_panel = new QVBoxLayout;
    m_panel->addLayout(columns, 1);
    placeSideGroups();

    auto *top = new QHBoxLayout(this);
    top->addWidget(m_board, 0, Qt::AlignTop);
    top->addLayout(m_panel);
    top->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_board, &ChessBoard::positionChanged, this, &TChess::refreshMoveList);
    connect(m_board, &ChessBoard::gameOver, this, &TChess::showResult);
    connect(m_board, &ChessBoard::thinkingChanged, this, [this](bool thinking) {
        m_stop->setEnabled(thinking);
        setCursor(thinking ? Qt::BusyCursor : Qt::ArrowCursor);
    });

    connect(m_back, &QPushButton::clicked, m_board, &ChessBoard::takeBack);
    connect(m_forward, &QPushButton::clicked, m_board, &ChessBoard::replay);
    connect(m_new, &QPushButton::clicked, m_board, [this] { m_board->newGame(); });
    // Entry i stands for the position after it: move number (i + 1) div 2 + 1,
    // white to move when i + 1 is even.
    connect(m_moveList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int i = m_moveList->row(item);
        m_board->goToMove((i + 1) / 2 + 1, (i + 1) % 2 == 0);
    });
    connect(m_blackComputer, &QRadioButton::toggled, this,
            [this](bool on) { m_board->setComputerPlays(Black, on); });
    connect(m_whiteComputer, &QRadioButton::toggled, this,
            [this](bool on) { m_board->setComputerPlays(White, on); });
    connect(m_whiteOnTop, &QCheckBox::toggled, this, [this](bool on) {
        m_board->setFlipped(on);
        placeSideGroups();
    });
    connect(m_pieceSet, &QComboBox::currentIndexChanged, m_board, &ChessBoard::setPieceSet);
    connect(m_coordinates, &QCheckBox::toggled, m_board, &ChessBoard::setCoordinates);
    connect(m_boardLines, &QCheckBox::toggled, m_board, &ChessBoard::setBoardLines);
    connect(m_move, &QPushButton::clicked, m_board, &ChessBoard::moveNow);
    connect(m_stop, &QPushButton::clicked, m_board, &ChessBoard::stopThinking);
    connect(m_engine, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_board->setEngine(index == 1 ? EngineKind::Random : EngineKind::Mervosk);
    });
    connect(m_depth, &QSpinBox::valueChanged, m_board, &ChessBoard::setSearchDepth);
    m_board->setSearchDepth(m_depth->value());

    refreshMoveList();
}

TChess::~TChess() = default;

QGroupBox *TChess::makeSideGroup(const QString &objectName, const QString &title,
                                 QRadioButton *&computer)
{
    auto *group = new QGroupBox(title, this);
    group->setObjectName(objectName);
    auto *human = new QRadioButton(tr("Human"), group);
    computer = new QRadioButton(tr("Computer"), group);
    human->setChecked(true);
    auto *buttons = new QButtonGroup(group);
    buttons->addButton(human, 0);
    buttons->addButton(computer, 1);
    auto *layout = new QHBoxLayout(group);
    layout->addWidget(human);
    layout->addWidget(computer);
    return group;
}

// Each side's group sits on the side of the board where that colour's
// pieces start.
void TChess::placeSideGroups()
{
    m_panel->removeWidget(m_blackGroup);
    m_panel->removeWidget(m_whiteGroup);
    const bool whiteOnTop = m_whiteOnTop->isChecked();
    m_panel->insertWidget(0, whiteOnTop ? m_whiteGroup : m_blackGroup);
    m_panel->addWidget(whiteOnTop ? m_blackGroup : m_whiteGroup);
    if (layout())
        layout()->activate(); // move them now, not at the next layout pass
}

void TChess::refreshMoveList()
{
    const Game &game = m_board->game();
    m_moveList->clear();
    for (const std::string &entry : game.moveListEntries())
        m_moveList->addItem(QString::fromStdString(entry));
    if (game.currentPly() > 0) {
        m_moveList->setCurrentRow(game.currentPly() - 1);
        m_moveList->scrollToItem(m_moveList->currentItem());
    }
    m_back->setEnabled(game.currentPly() > 0);
    m_forward->setEnabled(game.currentPly() < game.moveCount());
}

void TChess::showResult(GameResult result)
{
    QMessageBox box(QMessageBox::Information, windowTitle(),
                    isMate(result) ? tr("Mate") : tr("Draw"), QMessageBox::Ok, this);
    box.exec();
    m_board->newGame();
}

void TChess::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen *screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TChess::hideEvent(QHideEvent *event)
{
    // A closed window leaves no engine thinking behind it.
    m_board->stopThinking();
    QWidget::hideEvent(event);
}
