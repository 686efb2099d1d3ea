#pragma once

#include <QFont>
#include <QStringList>

class QFontMetricsF;
class QPrinter;

// Prints text the way a plain text device would: each line as one printed
// line, a new page when the next line does not fit, lines cut at the right
// edge, and nothing else on the page.
namespace PrintText {

inline constexpr int TabWidth = 8;

// Tabs expanded to the next multiple of TabWidth columns.
QString expandTabs(const QString &line);
// The longest start of the (expanded) line that fits the width.
QString fitLine(const QString &line, const QFontMetricsF &metrics, qreal width);

// Throws PagelornError when the printer cannot start the job.
void print(QPrinter &printer, const QStringList &lines, const QFont &font);

// The printer the print and printer-setup dialogs share, so a choice made in
// "Printer setup..." holds for later prints.
QPrinter &sharedPrinter();

} // namespace PrintText
