#include "tools/chess/chess_board.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace chess {

namespace {

// A faint grain like the board's texture pictures, the same on every run.
QPixmap grainTexture(QColor base, int seed)
{
    QImage image(82, 82, QImage::Format_RGB32);
    std::uint32_t state = std::uint32_t(seed) * 2654435761u + 12345u;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            const int noise = int((state >> 24) % 13) - 6;
            const int wave = int(4 * std::sin((x + 2 * y) * 0.21 + seed));
            image.setPixel(x, y,
                           qRgb(std::clamp(base.red() + noise + wave, 0, 255),
                                std::clamp(base.green() + noise + wave, 0, 255),
                                std::clamp(base.blue() + noise + wave, 0, 255)));
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

ChessBoard::ChessBoard(QWidget *parent)
    : QWidget(parent), m_runner(new EngineRunner(this)),
      m_lightTexture(grainTexture(QColor(192, 192, 192), 1)),
      m_darkTexture(grainTexture(QColor(128, 128, 128), 2))
{
    setFixedSize(sizeHint());
    setMouseTracking(false);
    setAccessibleName(tr("Chessboard"));
    connect(m_runner, &EngineRunner::moveFound, this, &ChessBoard::onEngineMove);
    connect(m_runner, &EngineRunner::failed, this, [this] { Q_EMIT thinkingChanged(false); });
}

ChessBoard::~ChessBoard() = default;

QSize ChessBoard::sizeHint() const
{
    return {8 * SquareSize + 2 * BorderSize, 8 * SquareSize + 2 * BorderSize};
}

QRect ChessBoard::squareRect(Square s) const
{
    const int col = m_flipped ? 7 - fileOf(s) : fileOf(s);
    const int row = m_flipped ? rankOf(s) : 7 - rankOf(s);
    return {BorderSize + col * SquareSize, BorderSize + row * SquareSize, SquareSize, SquareSize};
}

Square ChessBoard::squareAt(const QPoint &pos) const
{
    const int x = pos.x() - BorderSize, y = pos.y() - BorderSize;
    if (x < 0 || y < 0 || x >= 8 * SquareSize || y >= 8 * SquareSize)
        return NoSquare;
    const int col = x / SquareSize, row = y / SquareSize;
    return m_flipped ? makeSquare(7 - col, row) : makeSquare(col, 7 - row);
}

Bitboard ChessBoard::targets() const
{
    if (m_selected == NoSquare)
        return 0;
    MoveList list;
    m_game.position().legalMoves(list);
    Bitboard result = 0;
    for (Move m : list)
        if (m.from() == m_selected)
            result |= bit(m.to());
    return result;
}

// ---- game control ----------------------------------------------------------------

void ChessBoard::newGame(const Position &start)
{
    cancelEngine();
    m_game.reset(start);
    m_paused = false;
    select(NoSquare);
    update();
    Q_EMIT positionChanged();
    maybeStartEngine();
}

bool ChessBoard::browsed(bool stepped)
{
    if (!stepped)
        return false;
    m_paused = true;
    select(NoSquare);
    update();
    Q_EMIT positionChanged();
    return true;
}

bool ChessBoard::takeBack()
{
    cancelEngine();
    return browsed(m_game.back());
}

bool ChessBoard::replay()
{
    cancelEngine();
    return browsed(m_game.forward());
}

bool ChessBoard::goToMove(int moveNumber, bool whiteToMove)
{
    cancelEngine();
    return browsed(m_game.goToMove(moveNumber, whiteToMove));
}

bool ChessBoard::playMove(Move m)
{
    if (isThinking() || !m_game.play(m))
        return false;
    m_paused = false;
    afterMove();
    return true;
}

void ChessBoard::onEngineMove(Move m)
{
    Q_EMIT thinkingChanged(false);
    if (m_game.play(m))
        afterMove();
}

void ChessBoard::afterMove()
{
    select(NoSquare);
    update();
    Q_EMIT moveMade();
    Q_EMIT positionChanged();
    const GameResult result = m_game.result();
    if (result != GameResult::Ongoing) {
        // Reported from the event loop, not from inside the move, so a
        // receiver may open a dialog or start a new game safely.
        const int ply = m_game.currentPly();
        QTimer::singleShot(0, this, [this, result, ply] {
            if (m_game.currentPly() == ply && m_game.result() == result)
                Q_EMIT gameOver(result);
        });
        return;
    }
    maybeStartEngine();
}

void ChessBoard::maybeStartEngine()
{
    if (!m_paused && !isThinking() && m_game.result() == GameResult::Ongoing &&
        m_computer[m_game.position().sideToMove()])
        startEngine();
}

void ChessBoard::startEngine()
{
    select(NoSquare);
    m_runner->start(m_game, m_engineKind, m_depth);
    Q_EMIT thinkingChanged(true);
}

void ChessBoard::cancelEngine()
{
    if (!isThinking())
        return;
    m_runner->stop();
    Q_EMIT thinkingChanged(false);
}

void ChessBoard::setComputerPlays(Color side, bool computer)
{
    m_computer[side] = computer;
    m_paused = false;
    if (!computer && side == m_game.position().sideToMove())
        cancelEngine();
    maybeStartEngine();
}

void ChessBoard::moveNow()
{
    if (isThinking()) {
        m_runner->moveNow();
        return;
    }
    if (m_game.result() != GameResult::Ongoing)
        return;
    m_paused = false;
    startEngine();
}

void ChessBoard::stopThinking()
{
    cancelEngine();
    m_paused = true;
}

// ---- appearance ----------------------------------------------------------------

void ChessBoard::setFlipped(bool whiteOnTop)
{
    m_flipped = whiteOnTop;
    update();
}

void ChessBoard::setCoordinates(bool on)
{
    m_coordinates = on;
    update();
}

void ChessBoard::setBoardLines(bool on)
{
    m_boardLines = on;
    update();
}

void ChessBoard::setPieceSet(int index)
{
    m_pieceSet = PieceSet(index);
    update();
}

void ChessBoard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const Position &pos = m_game.position();

    for (Square s = 0; s < 64; ++s) {
        const bool light = (fileOf(s) + rankOf(s)) % 2 == 1;
        p.drawTiledPixmap(squareRect(s), light ? m_lightTexture : m_darkTexture);
    }
    const Move last = m_game.lastMove();
    if (!last.isNull())
        for (Square s : {last.from(), last.to()})
            p.fillRect(squareRect(s), QColor(255, 230, 90, 90));
    if (m_selected != NoSquare)
        p.fillRect(squareRect(m_selected), QColor(60, 160, 60, 110));
    if (pos.inCheck()) {
        const QRect r = squareRect(pos.kingSquare(pos.sideToMove()));
        QRadialGradient glow(r.center(), r.width() * 0.6);
        glow.setColorAt(0, QColor(230, 20, 20, 220));
        glow.setColorAt(1, QColor(230, 20, 20, 0));
        p.fillRect(r, glow);
    }
    if (m_boardLines) {
        p.setPen(QPen(QColor(20, 20, 20), 1));
        for (int i = 1; i < 8; ++i) {
            const int at = BorderSize + i * SquareSize;
            p.drawLine(at, BorderSize, at, BorderSize + 8 * SquareSize - 1);
            p.drawLine(BorderSize, at, BorderSize + 8 * SquareSize - 1, at);
        }
        p.setBrush(Qt::NoBrush);
        p.drawRect(BorderSize, BorderSize, 8 * SquareSize - 1, 8 * SquareSize - 1);
    }

    for (Square s = 0; s < 64; ++s) {
        if (m_dragging && s == m_selected)
            continue;
        m_pieceSet.paint(p, squareRect(s), pos.pieceAt(s));
    }

    // Legal targets: a dot on an empty square, a ring round a capture.
    p.setRenderHint(QPainter::Antialiasing);
    for (Bitboard t = targets(); t;) {
        const Square s = popLsb(t);
        const QRectF r = squareRect(s);
        if (pos.pieceAt(s)) {
            p.setPen(QPen(QColor(20, 110, 40, 200), 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(r.adjusted(3, 3, -3, -3));
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(20, 110, 40, 170));
            p.drawEllipse(r.center(), 6, 6);
        }
    }

    if (m_coordinates) {
        QFont font = p.font();
        font.setPixelSize(13);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(220, 220, 220));
        for (int i = 0; i < 8; ++i) {
            const QString file(QChar('a' + i)), rank(QChar('1' + i));
            const QRect fileCol = squareRect(makeSquare(i, 0));
            const QRect rankRow = squareRect(makeSquare(0, i));
            p.drawText(QRect(fileCol.x(), 0, SquareSize, BorderSize), Qt::AlignCenter, file);
            p.drawText(QRect(fileCol.x(), height() - BorderSize, SquareSize, BorderSize),
                       Qt::AlignCenter, file);
            p.drawText(QRect(0, rankRow.y(), BorderSize, SquareSize), Qt::AlignCenter, rank);
            p.drawText(QRect(width() - BorderSize, rankRow.y(), BorderSize, SquareSize),
                       Qt::AlignCenter, rank);
        }
    }

    if (m_dragging && m_selected != NoSquare) {
        const QRect r(m_dragPos - QPoint(SquareSize / 2, SquareSize / 2),
                      QSize(SquareSize, SquareSize));
        m_pieceSet.paint(p, r, pos.pieceAt(m_selected));
    }
}

// ---- moves by hand -------------------------------------------------------------

bool ChessBoard::canMoveByHand() const
{
    return !isThinking() && !m_promotionMenu && m_game.result() == GameResult::Ongoing;
}

void ChessBoard::select(Square s)
{
    if (m_selected == s)
        return;
    m_selected = s;
    update();
}

void ChessBoard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !canMoveByHand())
        return;
    const Square s = squareAt(event->position().toPoint());
    m_pressSquare = NoSquare;
    if (s == NoSquare) {
        select(NoSquare);
        return;
    }
    if (m_selected != NoSquare && (targets() & bit(s))) {
        tryMove(m_selected, s);
        return;
    }
    const Piece piece = m_game.position().pieceAt(s);
    if (piece != NoPiece && colorOf(piece) == m_game.position().sideToMove()) {
        m_selectedBeforePress = m_selected == s;
        select(s);
        m_pressSquare = s;
        m_pressPos = event->position().toPoint();
        m_dragging = false;
    } else {
        select(NoSquare);
    }
}

void ChessBoard::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressSquare == NoSquare || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->position().toPoint();
    if (!m_dragging && (pos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    m_dragPos = pos;
    update();
}

void ChessBoard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_pressSquare == NoSquare)
        return;
    const Square from = m_pressSquare;
    m_pressSquare = NoSquare;
    if (m_dragging) {
        m_dragging = false;
        const Square to = squareAt(event->position().toPoint());
        if (to != NoSquare && to != from)
            tryMove(from, to);
        update();
        return;
    }
    // A second click on the selected piece puts it down again.
    if (m_selectedBeforePress)
        select(NoSquare);
}

void ChessBoard::tryMove(Square from, Square to)
{
    MoveList list;
    m_game.position().legalMoves(list);
    Move found;
    bool promotion = false;
    for (Move m : list) {
        if (m.from() == from && m.to() == to) {
            found = m;
            promotion |= m.kind() == Move::Promotion;
        }
    }
    if (found.isNull()) {
        select(NoSquare);
        return;
    }
    if (promotion)
        askPromotion(from, to);
    else
        playMove(found);
}

void ChessBoard::askPromotion(Square from, Square to)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("promotionMenu"));
    const Color side = m_game.position().sideToMove();
    const std::pair<PieceType, QString> choices[] = {
        {Queen, tr("Queen")}, {Rook, tr("Rook")}, {Bishop, tr("Bishop")}, {Knight, tr("Knight")}};
    for (const auto &[type, name] : choices) {
        QPixmap icon(SquareSize, SquareSize);
        icon.fill(Qt::transparent);
        {
            QPainter painter(&icon);
            m_pieceSet.paint(painter, QRectF(0, 0, SquareSize, SquareSize), makePiece(side, type));
        }
        QAction *action = menu->addAction(QIcon(icon), name);
        action->setData(int(type));
    }
    connect(menu, &QMenu::triggered, this, [this, from, to](QAction *action) {
        m_promotionMenu = nullptr;
        playMove(Move(from, to, Move::Promotion, PieceType(action->data().toInt())));
    });
    connect(menu, &QMenu::aboutToHide, this, [this, menu] {
        // Let a triggered() that follows the hiding arrive first.
        QTimer::singleShot(0, menu, [this, menu] {
            if (m_promotionMenu == menu) {
                m_promotionMenu = nullptr;
                select(NoSquare);
            }
            menu->deleteLater();
        });
    });
    m_promotionMenu = menu;
    menu->popup(mapToGlobal(squareRect(to).center()));
}

} // namespace chess
