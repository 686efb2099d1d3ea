#include "editor/print_text.h"

#include "shell/errors.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

namespace PrintText {

namespace {

// Owned by the application object so the printer goes away while Qt's
// printing support still exists.
class PrinterHolder : public QObject
{
public:
    explicit PrinterHolder(QObject *parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("PagelornPrinter"));
    }
    QPrinter printer{QPrinter::HighResolution};
};

} // namespace

QString expandTabs(const QString &line)
{
    if (!line.contains(QLatin1Char('\t')))
        return line;
    QString out;
    out.reserve(line.size() + TabWidth);
    for (const QChar c : line) {
        if (c == '\t')
            out.append(QString(TabWidth - out.size() % TabWidth, QLatin1Char(' ')));
        else
            out.append(c);
    }
    return out;
}

QString fitLine(const QString &line, const QFontMetricsF &metrics, qreal width)
{
    const QString expanded = expandTabs(line);
    if (metrics.horizontalAdvance(expanded) <= width)
        return expanded;
    // Binary search on the length: advance grows with every character.
    qsizetype lo = 0, hi = expanded.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (metrics.horizontalAdvance(expanded.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return expanded.left(lo);
}

void print(QPrinter &printer, const QStringList &lines, const QFont &font)
{
    QPainter painter;
    if (!painter.begin(&printer))
        throw PagelornError(
            QStringLiteral("Printing failed: the printer could not start the job."));
    // The font's point size is kept; the painter scales it to the device.
    QFont printFont(font, painter.device());
    painter.setFont(printFont);
    const QFontMetricsF metrics(printFont, painter.device());
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const qreal width = page.width();
    const qreal height = page.height();
    const qreal lineHeight = metrics.lineSpacing();
    qreal y = 0;
    for (const QString &line : lines) {
        if (y > 0 && y + lineHeight > height) {
            if (!printer.newPage()) {
                painter.end();
                throw PagelornError(QStringLiteral("Printing failed: no new page."));
            }
            y = 0;
        }
        painter.drawText(QPointF(0, y + metrics.ascent()), fitLine(line, metrics, width));
        y += lineHeight;
    }
    if (!painter.end())
        throw PagelornError(QStringLiteral("Printing failed: the job could not be finished."));
}

QPrinter &sharedPrinter()
{
    for (QObject *child : qApp->children())
        if (auto *holder = dynamic_cast<PrinterHolder *>(child))
            return holder->printer;
    return (new PrinterHolder(qApp))->printer;
}

} // namespace PrintText
