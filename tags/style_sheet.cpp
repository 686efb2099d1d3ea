#include "tags/style_sheet.h"

namespace Tags {

using namespace Qt::Literals::StringLiterals;

namespace {

struct Declaration
{
    const char *property;
    QString StyleFields::*value;
};

// The order in which the block lists the properties.
const Declaration Declarations[] = {
    {"font-family", &StyleFields::fontFamily},
    {"font-size", &StyleFields::fontSize},
    {"font-weight", &StyleFields::fontWeight},
    {"font-style", &StyleFields::fontStyle},
    {"cursor", &StyleFields::cursor},
    {"color", &StyleFields::color},
    {"background", &StyleFields::background},
    {"text-transform", &StyleFields::transform},
    {"text-decoration", &StyleFields::decoration},
    {"text-align", &StyleFields::align},
    {"text-indent", &StyleFields::indent},
    {"line-height", &StyleFields::lineHeight},
    {"margin-top", &StyleFields::marginTop},
    {"margin-bottom", &StyleFields::marginBottom},
    {"margin-left", &StyleFields::marginLeft},
    {"margin-right", &StyleFields::marginRight},
    {"padding", &StyleFields::padding},
    {"border-top", &StyleFields::borderTop},
    {"border-bottom", &StyleFields::borderBottom},
    {"border-left", &StyleFields::borderLeft},
    {"border-right", &StyleFields::borderRight},
    {"position", &StyleFields::position},
    {"left", &StyleFields::left},
    {"top", &StyleFields::top},
    {"width", &StyleFields::width},
    {"height", &StyleFields::height},
    {"z-index", &StyleFields::zIndex},
    {"overflow", &StyleFields::overflow},
};

} // namespace

QString buildStyle(const StyleFields &f)
{
    const QString br = u"\r\n"_s;
    QString out = "<STYLE>" + f.element + " {" + br;
    for (const Declaration &d : Declarations)
        out += "      " + QLatin1String(d.property) + ": " + f.*(d.value) + ";" + br;
    out += "}  </STYLE>" + br;
    return out;
}

DialogInfo styleDialogInfo()
{
    return {u"TStyle"_s, u"Style Sheet"_s, u"Knap_Style"_s};
}

QStringList styleElements()
{
    return {u"A"_s,          u"A:LINK"_s,   u"A:VISITED"_s, u"ADDRESS"_s, u"B"_s,       u"BIG"_s,
            u"BLOCKQUOTE"_s, u"BODY"_s,     u"CITE"_s,      u"CODE"_s,    u"COMMENT"_s, u"DFN"_s,
            u"DIV"_s,        u"EM"_s,       u"H1"_s,        u"H2"_s,      u"H3"_s,      u"H4"_s,
            u"H5"_s,         u"H6"_s,       u"HR"_s,        u"I"_s,       u"KBD"_s,     u"LI"_s,
            u"LISTING"_s,    u"MULTICOL"_s, u"OL"_s,        u"P"_s,       u"PRE"_s,     u"SAMP"_s,
            u"SMALL"_s,      u"SPAN"_s,     u"STRIKE"_s,    u"STRONG"_s,  u"SUB"_s,     u"SUP"_s,
            u"TABLE"_s,      u"TD"_s,       u"TR"_s,        u"TT"_s,      u"U"_s,       u"UL"_s,
            u"VAR"_s};
}

QStringList sizeKeywords()
{
    return {u"xx-large"_s, u"x-large"_s, u"large"_s,   u"larger"_s,  u"medium"_s,
            u"small"_s,    u"smaller"_s, u"x-small"_s, u"xx-small"_s};
}

QStringList styleUnits()
{
    // "pt" stands three times, as the list has always offered it.
    return {u"pt"_s, u"cm"_s, u"pt"_s, u"ex"_s, u"pt"_s, u"in"_s, u"mm"_s, u"pc"_s, u"px"_s};
}

QStringList borderStyles()
{
    return {u"dotted"_s, u"dashed"_s, u"solid"_s, u"double"_s,
            u"groove"_s, u"ridge"_s,  u"inset"_s, u"outset"_s};
}

} // namespace Tags
