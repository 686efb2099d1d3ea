#include "tools/chess/piece_set.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace chess {

namespace {

// Shapes are drawn in a 100 x 100 box, y downwards, then scaled to the square.

QPainterPath roundRect(qreal x, qreal y, qreal w, qreal h, qreal r)
{
    QPainterPath p;
    p.addRoundedRect(x, y, w, h, r, r);
    return p;
}

QPainterPath ellipse(qreal cx, qreal cy, qreal rx, qreal ry)
{
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), rx, ry);
    return p;
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points)));
    p.closeSubpath();
    return p;
}

struct Shape
{
    QPainterPath body;   // filled and outlined
    QPainterPath detail; // inner lines in the contrasting colour
};

// ---- "SetKorvel40": classic outlines ------------------------------------------

Shape korvelShape(PieceType type)
{
    Shape s;
    const QPainterPath base = roundRect(20, 81, 60, 10, 3);
    switch (type) {
    case Pawn: {
        QPainterPath body;
        body.moveTo(33, 82);
        body.cubicTo(37, 71, 42, 63, 43, 56);
        body.lineTo(57, 56);
        body.cubicTo(58, 63, 63, 71, 67, 82);
        body.closeSubpath();
        s.body = roundRect(24, 81, 52, 10, 3)
                     .united(body)
                     .united(roundRect(36, 51, 28, 7, 3.5))
                     .united(ellipse(50, 38, 12.5, 12.5));
        s.detail.moveTo(37, 58);
        s.detail.lineTo(63, 58);
        break;
    }
    case Rook: {
        s.body = base.united(roundRect(26, 72, 48, 10, 2))
                     .united(polygon({{34, 73}, {66, 73}, {63, 41}, {37, 41}}))
                     .united(roundRect(28, 31, 44, 11, 2))
                     .united(roundRect(28, 17, 11, 16, 1))
                     .united(roundRect(44.5, 17, 11, 16, 1))
                     .united(roundRect(61, 17, 11, 16, 1));
        s.detail.moveTo(37, 41.5);
        s.detail.lineTo(63, 41.5);
        s.detail.moveTo(34, 72.5);
        s.detail.lineTo(66, 72.5);
        s.detail.moveTo(28.5, 31.5);
        s.detail.lineTo(71.5, 31.5);
        break;
    }
    case Knight: {
        QPainterPath head;
        head.moveTo(31, 82);
        head.cubicTo(30, 68, 40, 60, 47, 53);
        head.cubicTo(41, 53, 32, 57, 26, 62);
        head.cubicTo(19, 61, 15, 55, 19, 49);
        head.lineTo(38, 29);
        head.lineTo(41, 15);
        head.lineTo(50, 23);
        head.cubicTo(70, 25, 81, 47, 75, 82);
        head.closeSubpath();
        s.body = base.united(head);
        s.detail.addEllipse(QPointF(39, 35), 2.6, 2.6);
        s.detail.moveTo(24, 56);
        s.detail.lineTo(28, 54);
        s.detail.moveTo(55, 27);
        s.detail.cubicTo(67, 33, 71, 50, 69, 78);
        break;
    }
    case Bishop: {
        QPainterPath mitre;
        mitre.moveTo(50, 19);
        mitre.cubicTo(67, 31, 69, 47, 61, 60);
        mitre.lineTo(39, 60);
        mitre.cubicTo(31, 47, 33, 31, 50, 19);
        s.body = base.united(polygon({{37, 82}, {63, 82}, {57, 64}, {43, 64}}))
                     .united(roundRect(35, 58, 30, 8, 4))
                     .united(mitre)
                     .united(ellipse(50, 14, 5.5, 5.5));
        s.detail.moveTo(55, 31);
        s.detail.lineTo(46, 44);
        s.detail.moveTo(39, 66);
        s.detail.lineTo(61, 66);
        break;
    }
    case Queen: {
        const QPainterPath crown = polygon({{29, 77},
                                            {17, 33},
                                            {31, 57},
                                            {33, 25},
                                            {43, 53},
                                            {50, 20},
                                            {57, 53},
                                            {67, 25},
                                            {69, 57},
                                            {83, 33},
                                            {71, 77}});
        s.body = base.united(roundRect(26, 71, 48, 11, 3)).united(crown);
        for (const QPointF &tip :
             {QPointF(17, 31), QPointF(33, 23), QPointF(50, 17), QPointF(67, 23), QPointF(83, 31)})
            s.body = s.body.united(ellipse(tip.x(), tip.y(), 5, 5));
        s.detail.moveTo(28, 71.5);
        s.detail.lineTo(72, 71.5);
        break;
    }
    case King: {
        QPainterPath crown;
        crown.moveTo(29, 77);
        crown.cubicTo(14, 62, 17, 40, 33, 40);
        crown.cubicTo(42, 40, 48, 47, 50, 54);
        crown.cubicTo(52, 47, 58, 40, 67, 40);
        crown.cubicTo(83, 40, 86, 62, 71, 77);
        crown.closeSubpath();
        s.body = base.united(roundRect(26, 71, 48, 11, 3))
                     .united(crown)
                     .united(ellipse(50, 47, 8, 11))
                     .united(roundRect(46.5, 11, 7, 28, 1))
                     .united(roundRect(39, 18, 22, 7, 1));
        s.detail.moveTo(28, 71.5);
        s.detail.lineTo(72, 71.5);
        s.detail.moveTo(50, 56);
        s.detail.lineTo(50, 70);
        break;
    }
    default:
        break;
    }
    return s;
}

// ---- "SetCm36": flat geometric pieces ---------------------------------------------

Shape cmShape(PieceType type)
{
    Shape s;
    const QPainterPath base = roundRect(24, 80, 52, 10, 5);
    switch (type) {
    case Pawn:
        s.body =
            base.united(polygon({{34, 82}, {66, 82}, {50, 48}})).united(ellipse(50, 40, 13, 13));
        break;
    case Rook: {
        QPainterPath top = roundRect(27, 22, 46, 18, 2);
        top = top.subtracted(roundRect(38, 18, 8, 11, 0)).subtracted(roundRect(54, 18, 8, 11, 0));
        s.body = base.united(roundRect(33, 36, 34, 46, 2)).united(top);
        s.detail.moveTo(33, 46);
        s.detail.lineTo(67, 46);
        break;
    }
    case Knight:
        s.body = base.united(polygon({{30, 82},
                                      {72, 82},
                                      {70, 46},
                                      {58, 18},
                                      {50, 27},
                                      {24, 46},
                                      {28, 58},
                                      {46, 52},
                                      {32, 70}}));
        s.detail.addEllipse(QPointF(48, 36), 3, 3);
        break;
    case Bishop: {
        QPainterPath head = ellipse(50, 48, 16, 23);
        QPainterPath slit;
        slit.moveTo(58, 32);
        slit.lineTo(62, 36);
        slit.lineTo(48, 50);
        slit.lineTo(44, 46);
        slit.closeSubpath();
        s.body = base.united(polygon({{40, 82}, {60, 82}, {56, 64}, {44, 64}}))
                     .united(head.subtracted(slit))
                     .united(ellipse(50, 21, 5, 5));
        break;
    }
    case Queen: {
        s.body = base.united(
            polygon({{30, 82}, {70, 82}, {78, 34}, {64, 52}, {50, 26}, {36, 52}, {22, 34}}));
        for (const QPointF &tip : {QPointF(22, 30), QPointF(50, 22), QPointF(78, 30)})
            s.body = s.body.united(ellipse(tip.x(), tip.y(), 6, 6));
        s.detail.moveTo(30, 70);
        s.detail.lineTo(70, 70);
        break;
    }
    case King:
        s.body = base.united(polygon({{30, 82}, {70, 82}, {74, 40}, {26, 40}}))
                     .united(roundRect(45, 12, 10, 30, 1))
                     .united(roundRect(37, 19, 26, 9, 1));
        s.detail.moveTo(28, 54);
        s.detail.lineTo(72, 54);
        break;
    default:
        break;
    }
    return s;
}

void paintShape(QPainter &painter, const QRectF &square, const Shape &shape, qreal scale,
                const QBrush &fill, const QColor &outline, const QColor &detail, qreal lineWidth)
{
    painter.save();
    const qreal side = square.width() * scale;
    painter.translate(square.center().x() - side / 2, square.center().y() - side / 2);
    painter.scale(side / 100, side / 100);
    painter.setPen(QPen(outline, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(fill);
    painter.drawPath(shape.body);
    painter.setPen(QPen(detail, lineWidth * 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(detail);
    painter.drawPath(shape.detail);
    painter.restore();
}

// ---- "Set40": font glyphs ------------------------------------------------------

// The glyph's outer contours, filled, give the piece's silhouette; the holes
// inside them are the white parts of the drawing.
QPainterPath silhouette(const QPainterPath &glyph)
{
    const QList<QPolygonF> contours = glyph.toSubpathPolygons();
    QPainterPath result;
    result.setFillRule(Qt::WindingFill);
    for (int i = 0; i < contours.size(); ++i) {
        if (contours[i].isEmpty())
            continue;
        int depth = 0;
        for (int j = 0; j < contours.size(); ++j)
            if (j != i && contours[j].containsPoint(contours[i].first(), Qt::OddEvenFill))
                ++depth;
        if (depth % 2 == 0)
            result.addPolygon(contours[i]);
    }
    return result;
}

void paintGlyph(QPainter &painter, const QRectF &square, Piece piece)
{
    // A white piece is the outline glyph (U+2654..2659), a black piece the
    // solid one (U+265A..265F), each over its silhouette in white.
    static constexpr char16_t WhiteGlyph[7] = {0, 0x2659, 0x2658, 0x2657, 0x2656, 0x2655, 0x2654};
    const bool white = colorOf(piece) == White;
    const QString text{QChar(char16_t(WhiteGlyph[typeOf(piece)] + (white ? 0 : 6)))};

    // The outlines are taken at one size and scaled: at some sizes the
    // font's own hinting closes the white details of the solid glyphs.
    constexpr int GlyphSize = 80;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(GlyphSize);
    QPainterPath glyph;
    glyph.addText(0, 0, font, text);
    glyph.setFillRule(Qt::WindingFill);
    glyph.translate(-glyph.boundingRect().center());
    const QPainterPath shape = silhouette(glyph);

    painter.save();
    painter.translate(square.center());
    const qreal scale = square.height() * 0.86 / GlyphSize;
    painter.scale(scale, scale);
    // A light rim keeps a black piece readable on the dark squares.
    painter.setPen(white ? QPen(Qt::NoPen) : QPen(QColor(235, 235, 235), 1.6 / scale));
    painter.setBrush(Qt::white);
    painter.drawPath(shape);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(glyph);
    painter.restore();
}

} // namespace

QStringList PieceSet::names()
{
    return {QStringLiteral("SetKorvel40"), QStringLiteral("Set40"), QStringLiteral("SetCm36")};
}

PieceSet::PieceSet(int index) : m_index(index < 0 || index > 2 ? 0 : index) {}

void PieceSet::paint(QPainter &painter, const QRectF &square, Piece piece) const
{
    if (piece == NoPiece)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const bool white = colorOf(piece) == White;
    switch (m_index) {
    case 1:
        paintGlyph(painter, square, piece);
        break;
    case 2: {
        QLinearGradient gradient(0, 0, 100, 100);
        gradient.setColorAt(0, white ? QColor(255, 248, 230) : QColor(120, 78, 48));
        gradient.setColorAt(1, white ? QColor(222, 196, 150) : QColor(48, 28, 14));
        const QColor outline = white ? QColor(92, 58, 26) : QColor(28, 14, 4);
        const QColor detail = white ? QColor(92, 58, 26) : QColor(238, 214, 170);
        paintShape(painter, square, cmShape(typeOf(piece)), 36.0 / 41, gradient, outline, detail,
                   3.6);
        break;
    }
    default:
        paintShape(painter, square, korvelShape(typeOf(piece)), 40.0 / 41,
                   white ? QBrush(Qt::white) : QBrush(QColor(24, 24, 24)), Qt::black,
                   white ? QColor(Qt::black) : QColor(225, 225, 225), 3.2);
        break;
    }
}

} // namespace chess
