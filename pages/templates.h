#pragma once

#include <QString>
#include <QStringList>

// The ready-made example pages of the Templates window.
namespace Pages {

// The captions as the window lists them, sorted.
QStringList templateCaptions();
// The names a caption is compared with, in order; the first equal one wins.
QStringList templateLookupOrder();
// The page for a caption, every line followed by CR LF; empty for a caption
// that matches no template.
QString templateText(const QString &caption);

} // namespace Pages
