#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/print_text.h"
#include "gui_helpers.h"
#include "gui_test_main.h"
#include "shell/errors.h"
#include "shell/frame_form.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace pagelorn_test;

namespace {

// The PDF's text, one entry per page, each the page's non-empty lines.
QList<QStringList> pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QList<QStringList> pages;
    // The font may join "fi" into one glyph; compatibility decomposition
    // turns such ligatures back into their letters.
    const QStringList chunks = QString::fromUtf8(p.readAllStandardOutput())
                                   .normalized(QString::NormalizationForm_KC)
                                   .split(QLatin1Char('\f'));
    for (const QString &chunk : chunks) {
        QStringList lines;
        for (const QString &l : chunk.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                lines.append(l.trimmed());
        if (!lines.isEmpty())
            pages.append(lines);
    }
    return pages;
}

void toPdf(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
}

} // namespace

class TestPrint : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linesPagesAndCutting()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        toPdf(printer, pdf);
        QStringList lines;
        for (int i = 1; i <= 150; ++i)
            lines.append(QStringLiteral("Line %1").arg(i, 3, 10, QLatin1Char('0')));
        lines.insert(20, QStringLiteral("START") + QString(400, 'x') + QStringLiteral("END"));
        lines.insert(21, QString());
        lines.insert(22, QStringLiteral("\tTabbed"));
        PrintText::print(printer, lines, QFont(QStringLiteral("DejaVu Sans Mono"), 10));

        const QList<QStringList> pages = pdfPages(pdf);
        QVERIFY2(pages.size() >= 2, "150 lines do not fit one page");
        QStringList printed;
        for (const QStringList &page : pages)
            printed += page;
        QStringList numbered;
        for (const QString &l : printed) {
            if (l.startsWith(QLatin1String("Line ")))
                numbered.append(l);
            else if (l.startsWith(QLatin1String("START")))
                QVERIFY2(!l.contains(QLatin1String("END")), "long lines are cut, not wrapped");
            else
                QCOMPARE(l, QStringLiteral("Tabbed"));
        }
        QStringList expected = lines.filter(QRegularExpression(QStringLiteral("^Line ")));
        QCOMPARE(numbered, expected);
        // Full pages hold the same number of lines; a cut line takes one line.
        QCOMPARE(printed.size(), 152);
        for (int i = 1; i + 1 < pages.size(); ++i)
            QCOMPARE(pages.at(i).size(), pages.at(0).size() + 1);
    }

    void printCommandUsesTheDialogsPrinter()
    {
        TFrameForm frame;
        frame.show();
        TEditForm *doc = frame.start1();
        doc->editor()->setBytes("first line\r\nsecond line\r\n\r\nlast line");
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
        toPdf(PrintText::sharedPrinter(), pdf);

        onNextModal<QPrintDialog>([](QPrintDialog *dlg) { dlg->reject(); });
        doc->menuAction(QStringLiteral("Print"))->trigger();
        QVERIFY2(!QFile::exists(pdf), "a cancelled print dialog prints nothing");

        onNextModal<QPrintDialog>([](QPrintDialog *dlg) { dlg->accept(); });
        doc->menuAction(QStringLiteral("Print"))->trigger();
        const QList<QStringList> pages = pdfPages(pdf);
        QCOMPARE(pages.size(), 1);
        QCOMPARE(pages.at(0), (QStringList{"first line", "second line", "last line"}));
        doc->editor()->clearModified();
    }

    void printerErrorGoesToTheErrorDialog()
    {
        TFrameForm frame;
        frame.show();
        TEditForm *doc = frame.start1();
        toPdf(PrintText::sharedPrinter(), QStringLiteral("/nonexistent-folder/x/out.pdf"));
        ErrorRecorder errors;
        onNextModal<QPrintDialog>([](QPrintDialog *dlg) { dlg->accept(); });
        frame.commands().run(QStringLiteral("Print"), doc);
        QCOMPARE(errors.reports.size(), 1);
        QVERIFY(errors.reports.at(0).message.startsWith(QLatin1String("Printing failed")));
        doc->editor()->clearModified();
    }
};

PAGELORN_GUI_TEST_MAIN(TestPrint)
#include "test_print.moc"
