#pragma once

#include "tools/chess/types.h"

#include <QStringList>

class QPainter;
class QRectF;

namespace chess {

// The three piece sets of the chessboard, drawn in code at any square size:
// "SetKorvel40" (the board's own Staunton-like outlines), "Set40" (the chess
// glyphs of the DejaVu Sans font, filled) and "SetCm36" (smaller, flat
// geometric pieces in ivory and ebony).
class PieceSet
{
public:
    static QStringList names();

    explicit PieceSet(int index = 0);
    int index() const { return m_index; }

    void paint(QPainter &painter, const QRectF &square, Piece piece) const;

private:
    int m_index;
};

} // namespace chess
