#include "tools/chess/position.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace chess {

namespace {

struct ZobristKeys
{
    std::uint64_t piece[16][64] = {};
    std::uint64_t castling[16] = {};
    std::uint64_t epFile[8] = {};
    std::uint64_t side = 0;
};

constexpr ZobristKeys makeZobrist()
{
    ZobristKeys z;
    std::uint64_t s = 0x2545F4914F6CDD1DULL;
    auto next = [&s] {
        // splitmix64
        s += 0x9E3779B97F4A7C15ULL;
        std::uint64_t x = s;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
        return x ^ (x >> 31);
    };
    for (auto &row : z.piece)
        for (auto &k : row)
            k = next();
    for (auto &k : z.castling)
        k = next();
    for (auto &k : z.epFile)
        k = next();
    z.side = next();
    return z;
}

constexpr ZobristKeys Zobrist = makeZobrist();

// Rights that survive a move touching each square (king or rook leaving,
// rook captured on its corner).
constexpr std::array<std::uint8_t, 64> makeCastlingMask()
{
    std::array<std::uint8_t, 64> m{};
    for (auto &v : m)
        v = AllCastling;
    m[0] = AllCastling & ~WhiteQueenSide;
    m[7] = AllCastling & ~WhiteKingSide;
    m[4] = AllCastling & ~(WhiteKingSide | WhiteQueenSide);
    m[56] = AllCastling & ~BlackQueenSide;
    m[63] = AllCastling & ~BlackKingSide;
    m[60] = AllCastling & ~(BlackKingSide | BlackQueenSide);
    return m;
}

constexpr auto CastlingMask = makeCastlingMask();

constexpr std::string_view PieceChars = " PNBRQK  pnbrqk";

std::vector<std::string_view> splitFields(std::string_view text)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        if (i > start)
            fields.push_back(text.substr(start, i - start));
    }
    return fields;
}

bool parseNumber(std::string_view text, int &value)
{
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() && value >= 0;
}

std::string squareName(Square s)
{
    return {char('a' + fileOf(s)), char('1' + rankOf(s))};
}

} // namespace

Position::Position()
{
    *this = *fromFen(StartFen);
}

Position::Position(Empty) {}

void Position::put(Piece p, Square s)
{
    m_board[s] = p;
    m_byType[typeOf(p)] |= bit(s);
    m_byColor[colorOf(p)] |= bit(s);
    m_key ^= Zobrist.piece[p][s];
}

void Position::remove(Square s)
{
    const Piece p = m_board[s];
    m_board[s] = NoPiece;
    m_byType[typeOf(p)] ^= bit(s);
    m_byColor[colorOf(p)] ^= bit(s);
    m_key ^= Zobrist.piece[p][s];
}

void Position::move(Square from, Square to)
{
    const Piece p = m_board[from];
    const Bitboard fromTo = bit(from) | bit(to);
    m_board[from] = NoPiece;
    m_board[to] = p;
    m_byType[typeOf(p)] ^= fromTo;
    m_byColor[colorOf(p)] ^= fromTo;
    m_key ^= Zobrist.piece[p][from] ^ Zobrist.piece[p][to];
}

// The square is kept only when a pawn of the side to move could take there,
// so positions that differ by a useless square compare and hash alike.
void Position::setEnPassantIfCapturable(Square ep)
{
    const Color capturer = m_side;
    if (pawnAttacks(~capturer, ep) & pieces(capturer, Pawn)) {
        m_ep = std::int8_t(ep);
        m_key ^= Zobrist.epFile[fileOf(ep)];
    }
}

std::optional<Position> Position::fromFen(std::string_view fen, std::string *error)
{
    initTables();
    auto fail = [error](const char *why) -> std::optional<Position> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const auto fields = splitFields(fen);
    if (fields.size() < 4 || fields.size() > 6)
        return fail("a FEN has four to six fields");

    Position pos{Empty{}};
    int file = 0, rank = 7;
    for (char c : fields[0]) {
        if (c == '/') {
            if (file != 8 || rank == 0)
                return fail("each rank must hold eight squares");
            file = 0;
            --rank;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8)
                return fail("each rank must hold eight squares");
        } else {
            const auto idx = PieceChars.find(c);
            if (idx == std::string_view::npos || c == ' ' || file > 7)
                return fail("unknown piece letter or rank too long");
            pos.put(Piece(idx), makeSquare(file, rank));
            ++file;
        }
    }
    if (rank != 0 || file != 8)
        return fail("the board must have eight ranks of eight squares");
    for (Color c : {White, Black})
        if (popCount(pos.pieces(c, King)) != 1)
            return fail("each side needs exactly one king");
    if (pos.pieces(Pawn) & (Rank1 | Rank8))
        return fail("pawns cannot stand on the first or last rank");

    if (fields[1] == "w")
        pos.m_side = White;
    else if (fields[1] == "b")
        pos.m_side = Black;
    else
        return fail("side to move must be w or b");
    if (pos.m_side == Black)
        pos.m_key ^= Zobrist.side;

    if (fields[2] != "-") {
        for (char c : fields[2]) {
            const auto idx = std::string_view("KQkq").find(c);
            if (idx == std::string_view::npos)
                return fail("castling rights must be - or letters of KQkq");
            pos.m_castling |= std::uint8_t(1 << idx);
        }
    }
    // Rights whose king or rook has left its square cannot be used; drop them
    // so move generation can rely on the pieces being there.
    const auto has = [&pos](Square s, Piece p) { return pos.m_board[s] == p; };
    if (!has(4, WhiteKing))
        pos.m_castling &= ~(WhiteKingSide | WhiteQueenSide);
    if (!has(7, WhiteRook))
        pos.m_castling &= ~WhiteKingSide;
    if (!has(0, WhiteRook))
        pos.m_castling &= ~WhiteQueenSide;
    if (!has(60, BlackKing))
        pos.m_castling &= ~(BlackKingSide | BlackQueenSide);
    if (!has(63, BlackRook))
        pos.m_castling &= ~BlackKingSide;
    if (!has(56, BlackRook))
        pos.m_castling &= ~BlackQueenSide;
    pos.m_key ^= Zobrist.castling[pos.m_castling];

    if (fields[3] != "-") {
        const auto f = fields[3];
        if (f.size() != 2 || f[0] < 'a' || f[0] > 'h' || (f[1] != '3' && f[1] != '6'))
            return fail("en-passant square must be - or a square on rank 3 or 6");
        const Square ep = makeSquare(f[0] - 'a', f[1] - '1');
        const Color mover = pos.m_side;
        const Square pawnSq = mover == White ? ep - 8 : ep + 8;
        const bool rightRank = rankOf(ep) == (mover == White ? 5 : 2);
        if (rightRank && pos.m_board[pawnSq] == makePiece(~mover, Pawn) && !pos.m_board[ep] &&
            !pos.m_board[mover == White ? ep + 8 : ep - 8])
            pos.setEnPassantIfCapturable(ep);
    }

    int halfmove = 0, fullmove = 1;
    if (fields.size() > 4 && !parseNumber(fields[4], halfmove))
        return fail("the halfmove clock must be a number");
    if (fields.size() > 5 && (!parseNumber(fields[5], fullmove) || fullmove < 1))
        return fail("the move number must be a positive number");
    pos.m_halfmove = std::uint16_t(std::min(halfmove, 9999));
    pos.m_fullmove = std::uint16_t(std::min(fullmove, 9999));

    if (pos.attackersTo(pos.kingSquare(~pos.m_side), pos.occupied(), pos.m_side))
        return fail("the side not to move is in check");
    return pos;
}

std::string Position::fen() const
{
    std::string out;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const Piece p = m_board[makeSquare(file, rank)];
            if (!p) {
                ++empty;
                continue;
            }
            if (empty)
                out += char('0' + empty);
            empty = 0;
            out += PieceChars[p];
        }
        if (empty)
            out += char('0' + empty);
        if (rank)
            out += '/';
    }
    out += m_side == White ? " w " : " b ";
    if (!m_castling)
        out += '-';
    for (int i = 0; i < 4; ++i)
        if (m_castling & (1 << i))
            out += "KQkq"[i];
    out += ' ';
    out += m_ep == NoSquare ? std::string("-") : squareName(m_ep);
    out += ' ' + std::to_string(m_halfmove) + ' ' + std::to_string(m_fullmove);
    return out;
}

Bitboard Position::attackersTo(Square s, Bitboard occ, Color by) const
{
    const Bitboard them = m_byColor[by];
    return ((pawnAttacks(~by, s) & m_byType[Pawn]) | (knightAttacks(s) & m_byType[Knight]) |
            (kingAttacks(s) & m_byType[King]) |
            (bishopAttacks(s, occ) & (m_byType[Bishop] | m_byType[Queen])) |
            (rookAttacks(s, occ) & (m_byType[Rook] | m_byType[Queen]))) &
           them;
}

Bitboard Position::checkers() const
{
    return attackersTo(kingSquare(m_side), occupied(), ~m_side);
}

bool Position::inCheck() const
{
    return checkers() != 0;
}

template <bool NoisyOnly> void Position::generate(MoveList &list) const
{
    const Color us = m_side, them = ~us;
    const Bitboard ours = m_byColor[us], theirs = m_byColor[them];
    const Bitboard occ = ours | theirs;
    const Square ksq = kingSquare(us);
    const Bitboard checkers = attackersTo(ksq, occ, them);

    if constexpr (NoisyOnly) {
        if (checkers) {
            generate<false>(list);
            return;
        }
    }

    // King: a target is safe when no enemy attacks it with our king lifted
    // off the board (so a slider's ray through the king counts).
    {
        Bitboard targets = kingAttacks(ksq) & (NoisyOnly ? theirs : ~ours);
        const Bitboard occNoKing = occ ^ bit(ksq);
        while (targets) {
            const Square to = popLsb(targets);
            if (!attackersTo(to, occNoKing, them))
                list.add(Move(ksq, to));
        }
    }
    if (checkers & (checkers - 1))
        return; // double check: only the king may move

    const Bitboard checkMask = checkers ? (between(ksq, lsb(checkers)) | checkers) : ~Bitboard(0);
    const Bitboard targets = (NoisyOnly ? theirs : ~ours) & checkMask;

    Bitboard pinned = 0;
    {
        const Bitboard rq = (m_byType[Rook] | m_byType[Queen]) & theirs;
        const Bitboard bq = (m_byType[Bishop] | m_byType[Queen]) & theirs;
        Bitboard snipers = (rookAttacks(ksq, theirs) & rq) | (bishopAttacks(ksq, theirs) & bq);
        while (snipers) {
            const Bitboard b = between(ksq, popLsb(snipers)) & occ;
            if (b && !(b & (b - 1)) && (b & ours))
                pinned |= b;
        }
    }

    auto addPieceMoves = [&](Square from, Bitboard att) {
        if (pinned & bit(from))
            att &= lineThrough(ksq, from);
        while (att)
            list.add(Move(from, popLsb(att)));
    };

    for (Bitboard b = m_byType[Knight] & ours & ~pinned; b;) {
        const Square from = popLsb(b);
        Bitboard att = knightAttacks(from) & targets;
        while (att)
            list.add(Move(from, popLsb(att)));
    }
    for (Bitboard b = (m_byType[Bishop] | m_byType[Queen]) & ours; b;) {
        const Square from = popLsb(b);
        addPieceMoves(from, bishopAttacks(from, occ) & targets);
    }
    for (Bitboard b = (m_byType[Rook] | m_byType[Queen]) & ours; b;) {
        const Square from = popLsb(b);
        addPieceMoves(from, rookAttacks(from, occ) & targets);
    }

    // Pawns in bulk; a pinned pawn's move must stay on its pin line.
    const Bitboard pawns = m_byType[Pawn] & ours;
    const Bitboard promoRank = us == White ? Rank8 : Rank1;
    const int up = us == White ? 8 : -8;
    auto allowed = [&](Square from, Square to) {
        return !(pinned & bit(from)) || (lineThrough(ksq, from) & bit(to));
    };
    auto addPawnMoves = [&](Bitboard tos, int delta) {
        if (!pinned) {
            for (Bitboard t = tos & ~promoRank; t;) {
                const Square to = popLsb(t);
                list.add(Move(to - delta, to));
            }
        } else {
            for (Bitboard t = tos & ~promoRank; t;) {
                const Square to = popLsb(t);
                if (allowed(to - delta, to))
                    list.add(Move(to - delta, to));
            }
        }
        for (Bitboard t = tos & promoRank; t;) {
            const Square to = popLsb(t);
            const Square from = to - delta;
            if (!allowed(from, to))
                continue;
            list.add(Move(from, to, Move::Promotion, Queen));
            list.add(Move(from, to, Move::Promotion, Knight));
            list.add(Move(from, to, Move::Promotion, Rook));
            list.add(Move(from, to, Move::Promotion, Bishop));
        }
    };

    const Bitboard empty = ~occ;
    const Bitboard single = shiftUp(pawns, us) & empty;
    if constexpr (NoisyOnly) {
        addPawnMoves(single & promoRank & checkMask, up);
    } else {
        addPawnMoves(single & checkMask, up);
        const Bitboard third = us == White ? Rank3 : Rank6;
        addPawnMoves(shiftUp(single & third, us) & empty & checkMask, 2 * up);
    }
    const Bitboard enemies = theirs & checkMask;
    if (us == White) {
        addPawnMoves(((pawns & ~FileA) << 7) & enemies, 7);
        addPawnMoves(((pawns & ~FileH) << 9) & enemies, 9);
    } else {
        addPawnMoves(((pawns & ~FileA) >> 9) & enemies, -9);
        addPawnMoves(((pawns & ~FileH) >> 7) & enemies, -7);
    }

    if (m_ep != NoSquare) {
        // Rare enough to test in full: lift both pawns, drop ours on the
        // target and ask whether any enemy piece then reaches the king.
        const Square ep = m_ep;
        const Square captured = ep ^ 8;
        for (Bitboard b = pawnAttacks(them, ep) & pawns; b;) {
            const Square from = popLsb(b);
            const Bitboard occ2 = (occ ^ bit(from) ^ bit(captured)) | bit(ep);
            const Bitboard rq = (m_byType[Rook] | m_byType[Queen]) & theirs;
            const Bitboard bq = (m_byType[Bishop] | m_byType[Queen]) & theirs;
            const Bitboard attackers =
                (rookAttacks(ksq, occ2) & rq) | (bishopAttacks(ksq, occ2) & bq) |
                (knightAttacks(ksq) & m_byType[Knight] & theirs) |
                (pawnAttacks(us, ksq) & m_byType[Pawn] & theirs & ~bit(captured));
            if (!attackers)
                list.add(Move(from, ep, Move::EnPassant));
        }
    }

    if (!NoisyOnly && !checkers && m_castling) {
        auto tryCastle = [&](CastlingRight right, Square kingTo, Bitboard mustBeEmpty,
                             Square pass) {
            if ((m_castling & right) && !(occ & mustBeEmpty) && !attackersTo(pass, occ, them) &&
                !attackersTo(kingTo, occ, them))
                list.add(Move(ksq, kingTo, Move::Castling));
        };
        if (us == White) {
            tryCastle(WhiteKingSide, 6, bit(5) | bit(6), 5);
            tryCastle(WhiteQueenSide, 2, bit(1) | bit(2) | bit(3), 3);
        } else {
            tryCastle(BlackKingSide, 62, bit(61) | bit(62), 61);
            tryCastle(BlackQueenSide, 58, bit(57) | bit(58) | bit(59), 59);
        }
    }
}

void Position::legalMoves(MoveList &list) const
{
    list.clear();
    generate<false>(list);
}

void Position::legalNoisyMoves(MoveList &list) const
{
    list.clear();
    generate<true>(list);
}

bool Position::isLegal(Move m) const
{
    MoveList list;
    legalMoves(list);
    return list.contains(m);
}

bool MoveList::contains(Move m) const
{
    return std::find(begin(), end(), m) != end();
}

void Position::play(Move m)
{
    const Color us = m_side, them = ~us;
    const Square from = m.from(), to = m.to();
    const Piece pc = m_board[from];

    m_key ^= Zobrist.castling[m_castling];
    if (m_ep != NoSquare)
        m_key ^= Zobrist.epFile[fileOf(m_ep)];
    m_ep = NoSquare;
    ++m_halfmove;

    if (m.kind() == Move::Castling) {
        move(from, to);
        if (to > from)
            move(from + 3, from + 1);
        else
            move(from - 4, from - 1);
    } else {
        if (m.kind() == Move::EnPassant) {
            remove(to ^ 8);
            m_halfmove = 0;
        } else if (m_board[to]) {
            remove(to);
            m_halfmove = 0;
        }
        move(from, to);
        if (typeOf(pc) == Pawn) {
            m_halfmove = 0;
            if (m.kind() == Move::Promotion) {
                remove(to);
                put(makePiece(us, m.promotion()), to);
            } else if ((from ^ to) == 16) {
                m_side = them; // capturability is judged for the opponent
                setEnPassantIfCapturable((from + to) / 2);
                m_side = us;
            }
        }
    }

    m_castling &= CastlingMask[from] & CastlingMask[to];
    m_key ^= Zobrist.castling[m_castling];
    m_side = them;
    m_key ^= Zobrist.side;
    if (us == Black)
        ++m_fullmove;
}

void Position::playNull()
{
    if (m_ep != NoSquare)
        m_key ^= Zobrist.epFile[fileOf(m_ep)];
    m_ep = NoSquare;
    ++m_halfmove;
    if (m_side == Black)
        ++m_fullmove;
    m_side = ~m_side;
    m_key ^= Zobrist.side;
}

bool Position::insufficientMaterial() const
{
    if (m_byType[Pawn] | m_byType[Rook] | m_byType[Queen])
        return false;
    const Bitboard minors = m_byType[Knight] | m_byType[Bishop];
    if (popCount(minors) <= 1)
        return true;
    if (m_byType[Knight])
        return false;
    const Bitboard bishops = m_byType[Bishop];
    return !(bishops & LightSquares) || !(bishops & ~LightSquares);
}

std::string Position::toCoordinate(Move m) const
{
    if (m.isNull())
        return "0000";
    std::string s = squareName(m.from()) + squareName(m.to());
    if (m.kind() == Move::Promotion)
        s += PieceChars[8 + m.promotion()];
    return s;
}

Move Position::fromCoordinate(std::string_view text) const
{
    MoveList list;
    legalMoves(list);
    for (Move m : list)
        if (toCoordinate(m) == text)
            return m;
    return {};
}

bool Position::operator==(const Position &o) const
{
    return std::equal(std::begin(m_board), std::end(m_board), std::begin(o.m_board)) &&
           m_side == o.m_side && m_castling == o.m_castling && m_ep == o.m_ep &&
           m_halfmove == o.m_halfmove && m_fullmove == o.m_fullmove;
}

template void Position::generate<false>(MoveList &) const;
template void Position::generate<true>(MoveList &) const;

} // namespace chess
