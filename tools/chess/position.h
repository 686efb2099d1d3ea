#pragma once

#include "tools/chess/bitboard.h"
#include "tools/chess/types.h"

#include <optional>
#include <string>
#include <string_view>

namespace chess {

inline constexpr std::string_view StartFen =
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A chess position with its side to move, castling rights, en-passant square
// and move counters. Cheap to copy: search and perft copy a position and play
// the move on the copy instead of undoing it.
class Position
{
public:
    Position(); // the standard start position

    // Returns nothing and fills *error when the text is not a usable FEN
    // (bad syntax, missing or extra kings, the side not to move in check...).
    static std::optional<Position> fromFen(std::string_view fen, std::string *error = nullptr);
    std::string fen() const;

    Piece pieceAt(Square s) const { return m_board[s]; }
    Color sideToMove() const { return m_side; }
    int castlingRights() const { return m_castling; }
    Square enPassantSquare() const { return m_ep; }
    int halfmoveClock() const { return m_halfmove; }
    int fullmoveNumber() const { return m_fullmove; }
    std::uint64_t key() const { return m_key; }

    Bitboard pieces(Color c) const { return m_byColor[c]; }
    Bitboard pieces(Color c, PieceType t) const { return m_byColor[c] & m_byType[t]; }
    Bitboard pieces(PieceType t) const { return m_byType[t]; }
    Bitboard occupied() const { return m_byColor[White] | m_byColor[Black]; }
    Square kingSquare(Color c) const { return lsb(pieces(c, King)); }

    bool inCheck() const;
    Bitboard checkers() const;
    // Pieces of colour `by` attacking s with the given occupancy.
    Bitboard attackersTo(Square s, Bitboard occ, Color by) const;

    void legalMoves(MoveList &list) const;
    // Captures, en passant and promotions only (all moves when in check):
    // what the quiescence search looks at.
    void legalNoisyMoves(MoveList &list) const;
    bool isLegal(Move m) const;
    bool isCapture(Move m) const
    {
        return m.kind() == Move::EnPassant || (m.kind() != Move::Castling && m_board[m.to()]);
    }

    // The move must be legal.
    void play(Move m);
    // Passes the turn; only for null-move search, never when in check.
    void playNull();

    // Neither side can ever mate: K v K, K+minor v K, or only bishops all on
    // squares of one colour.
    bool insufficientMaterial() const;

    // "e2e4", "e7e8q"; castling as the king's move.
    std::string toCoordinate(Move m) const;
    Move fromCoordinate(std::string_view text) const; // null move when not legal

    bool operator==(const Position &o) const;

private:
    struct Empty
    {
    };
    explicit Position(Empty);
    template <bool NoisyOnly> void generate(MoveList &list) const;
    void put(Piece p, Square s);
    void remove(Square s);
    void move(Square from, Square to);
    void setEnPassantIfCapturable(Square ep);

    Bitboard m_byType[7] = {};
    Bitboard m_byColor[2] = {};
    Piece m_board[64] = {};
    std::uint64_t m_key = 0;
    Color m_side = White;
    std::uint8_t m_castling = 0;
    std::int8_t m_ep = NoSquare;
    std::uint16_t m_halfmove = 0;
    std::uint16_t m_fullmove = 1;
};

} // namespace chess
