#pragma once

#include "tags/tag_form.h"

// The style sheet editor's block: one selector and all its properties.
namespace Tags {

// Each measure is its value text directly followed by its unit text.
struct StyleFields
{
    QString element;
    QString fontFamily, fontSize, fontWeight, fontStyle, cursor, color, background;
    QString transform, decoration, align, indent, lineHeight;
    QString marginTop, marginBottom, marginLeft, marginRight, padding;
    QString borderTop, borderBottom, borderLeft, borderRight;
    QString position, left, top, width, height, zIndex, overflow;
};

// "<STYLE>" + selector + " {", one line per property (all of them, in a fixed
// order, empty ones too), "}  </STYLE>"; every line ends in CR LF.
QString buildStyle(const StyleFields &f);
DialogInfo styleDialogInfo();

// The item lists the editor's fields offer.
QStringList styleElements();
QStringList sizeKeywords();
QStringList styleUnits();
QStringList borderStyles();

} // namespace Tags
