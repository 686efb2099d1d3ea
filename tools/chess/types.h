#pragma once

#include <array>
#include <cstdint>

namespace chess {

using Bitboard = std::uint64_t;
using Square = int; // 0 = a1, 7 = h1, 63 = h8

enum Color : std::uint8_t
{
    White = 0,
    Black = 1
};

enum PieceType : std::uint8_t
{
    NoPieceType = 0,
    Pawn,
    Knight,
    Bishop,
    Rook,
    Queen,
    King
};

// Colour in bit 3, type in the low bits, so both are one mask away.
enum Piece : std::uint8_t
{
    NoPiece = 0,
    WhitePawn = 1,
    WhiteKnight,
    WhiteBishop,
    WhiteRook,
    WhiteQueen,
    WhiteKing,
    BlackPawn = 9,
    BlackKnight,
    BlackBishop,
    BlackRook,
    BlackQueen,
    BlackKing,
};

enum CastlingRight : std::uint8_t
{
    WhiteKingSide = 1,
    WhiteQueenSide = 2,
    BlackKingSide = 4,
    BlackQueenSide = 8,
    AllCastling = 15,
};

constexpr Square NoSquare = -1;

constexpr Color operator~(Color c)
{
    return Color(c ^ 1);
}
constexpr Piece makePiece(Color c, PieceType t)
{
    return Piece((c << 3) | t);
}
constexpr PieceType typeOf(Piece p)
{
    return PieceType(p & 7);
}
constexpr Color colorOf(Piece p)
{
    return Color(p >> 3);
}
constexpr int fileOf(Square s)
{
    return s & 7;
}
constexpr int rankOf(Square s)
{
    return s >> 3;
}
constexpr Square makeSquare(int file, int rank)
{
    return rank * 8 + file;
}
constexpr Bitboard bit(Square s)
{
    return Bitboard(1) << s;
}

// A move in 16 bits: from, to, kind and promotion piece. Castling is stored
// as the king's own two-square move so a user's drag maps onto it directly.
class Move
{
public:
    enum Kind : std::uint16_t
    {
        Normal = 0,
        Promotion = 1,
        EnPassant = 2,
        Castling = 3
    };

    constexpr Move() = default;
    constexpr Move(Square from, Square to, Kind kind = Normal, PieceType promo = Knight)
        : m_data(std::uint16_t(from | (to << 6) | (kind << 12) | ((promo - Knight) << 14)))
    {
    }

    constexpr Square from() const { return m_data & 63; }
    constexpr Square to() const { return (m_data >> 6) & 63; }
    constexpr Kind kind() const { return Kind((m_data >> 12) & 3); }
    constexpr PieceType promotion() const
    {
        return kind() == Promotion ? PieceType(((m_data >> 14) & 3) + Knight) : NoPieceType;
    }
    constexpr bool isNull() const { return m_data == 0; }
    constexpr std::uint16_t raw() const { return m_data; }
    constexpr bool operator==(const Move &) const = default;

private:
    std::uint16_t m_data = 0;
};

// Enough for any legal position (the known maximum is 218).
class MoveList
{
public:
    void add(Move m) { m_moves[m_size++] = m; }
    int size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear() { m_size = 0; }
    Move operator[](int i) const { return m_moves[i]; }
    Move &operator[](int i) { return m_moves[i]; }
    const Move *begin() const { return m_moves.data(); }
    const Move *end() const { return m_moves.data() + m_size; }
    Move *begin() { return m_moves.data(); }
    Move *end() { return m_moves.data() + m_size; }
    bool contains(Move m) const;

private:
    std::array<Move, 256> m_moves;
    int m_size = 0;
};

} // namespace chess
