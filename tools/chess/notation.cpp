#include "tools/chess/notation.h"

namespace chess {

namespace {

constexpr std::string_view PieceLetters = "  NBRQK";

std::string withoutCheckMark(const Position &pos, Move m)
{
    if (m.kind() == Move::Castling)
        return m.to() > m.from() ? "O-O" : "O-O-O";

    const Square from = m.from(), to = m.to();
    const PieceType type = typeOf(pos.pieceAt(from));
    const std::string dest{char('a' + fileOf(to)), char('1' + rankOf(to))};
    std::string san;
    if (type == Pawn) {
        if (pos.isCapture(m))
            san = std::string{char('a' + fileOf(from)), 'x'} + dest;
        else
            san = dest;
        if (m.kind() == Move::Promotion)
            san += std::string{'=', PieceLetters[m.promotion()]};
        return san;
    }

    san = PieceLetters[type];
    // Name the file, else the rank, else both, of the moving piece when
    // another piece of its kind could also go there.
    MoveList list;
    pos.legalMoves(list);
    bool ambiguous = false, sameFile = false, sameRank = false;
    for (Move other : list) {
        if (other.to() != to || other.from() == from || typeOf(pos.pieceAt(other.from())) != type)
            continue;
        ambiguous = true;
        sameFile |= fileOf(other.from()) == fileOf(from);
        sameRank |= rankOf(other.from()) == rankOf(from);
    }
    if (ambiguous) {
        if (!sameFile)
            san += char('a' + fileOf(from));
        else if (!sameRank)
            san += char('1' + rankOf(from));
        else
            san += std::string{char('a' + fileOf(from)), char('1' + rankOf(from))};
    }
    if (pos.isCapture(m))
        san += 'x';
    return san + dest;
}

} // namespace

std::string toSan(const Position &pos, Move m)
{
    std::string san = withoutCheckMark(pos, m);
    Position after = pos;
    after.play(m);
    if (after.inCheck()) {
        MoveList replies;
        after.legalMoves(replies);
        san += replies.empty() ? '#' : '+';
    }
    return san;
}

Move fromSan(const Position &pos, std::string_view san)
{
    while (!san.empty() && std::string_view("+#!?").find(san.back()) != std::string_view::npos)
        san.remove_suffix(1);
    std::string text(san);
    if (text == "0-0")
        text = "O-O";
    else if (text == "0-0-0")
        text = "O-O-O";
    if (text.empty())
        return {};
    MoveList list;
    pos.legalMoves(list);
    for (Move m : list)
        if (withoutCheckMark(pos, m) == text)
            return m;
    return {};
}

} // namespace chess
