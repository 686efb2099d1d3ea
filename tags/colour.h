#pragma once

#include <QList>
#include <QString>

#include <optional>

// Colours as tag dialogs write them, and the custom colours the colour dialog
// is preset with.
namespace Tags {

struct Rgb
{
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb &) const = default;
};

// "#" and two upper-case hexadecimal digits per component: "#C0C0C0".
QString htmlColour(Rgb colour);

// A colour number in hexadecimal with blue in the high byte, as the colour
// dialog keeps custom colours ("9933" is red 0x33, green 0x99, blue 0).
// Bits above the 24 colour bits are ignored. Empty for text that is no number.
std::optional<Rgb> decodeBgr(const QString &hex);

// "ColorA=333333" lines, one custom colour each, in order; lines that do not
// hold a colour number are skipped.
QList<Rgb> parseCustomColours(const QString &text);
// The sixteen custom colours every colour dialog starts with.
QList<Rgb> presetCustomColours();

} // namespace Tags
