#pragma once

#include <QString>
#include <QStringList>

// Projects and themes: the page every new document starts with while one is
// active.
namespace Pages {

inline constexpr int LayoutCount = 7;
inline constexpr int ThemeCount = 16;

// The text every border field starts with.
QString borderDefault();
// The border fields of a layout ("Memo1" ... "Memo4") in the order they stand
// on its form, top to bottom and left to right.
QStringList layoutBorders(int layout);
// A layout's tables around the page's own text. borders maps a field name of
// layoutBorders() to its text, as "Memo1" ... "Memo4" in order: borders[0] is
// Memo1's text, borders[3] Memo4's.
QString layoutText(int layout, const QStringList &borders);
// The head and foot a project page wraps its layout text in.
QString projectHead();
QString projectFoot();
QString projectPage(const QString &layoutText);

// The theme pages: themes 5 and 13 are dark, all others light.
bool isDarkTheme(int theme);
QString themePage(int theme);
// "theme01.zip" ... "theme16.zip".
QString themeArchiveName(int theme);

} // namespace Pages
