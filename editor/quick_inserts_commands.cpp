#include "editor/quick_inserts_commands.h"

#include "editor/document_text.h"
#include "editor/edit_form.h"
#include "editor/quick_inserts.h"
#include "shell/frame_form.h"

#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>

namespace {

CommandRegistry::Command inserting(QString text)
{
    return [text](TEditForm *doc) {
        if (doc)
            doc->insertText(text);
    };
}

void refreshCaptions(QMenu *menu)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    const QList<QAction *> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setText(QuickInserts::formatDateTime(i, now, locale));
}

} // namespace

void registerQuickInsertCommands(TFrameForm &frame)
{
    CommandRegistry &r = frame.commands();
    for (const QuickInserts::Entry &e : QuickInserts::fixedInserts())
        r.add(e.command, inserting(e.text));
    r.add(QStringLiteral("LinkToPagelorn"), inserting(DocumentText::creditLink()));
    r.add(QStringLiteral("TimeStamp"), [](TEditForm *doc) {
        if (doc)
            doc->insertText(QuickInserts::timeStamp(QDate::currentDate(), QLocale()));
    });
}

void installDateTimeMenu(QMenu *menu, QLineEdit *relay)
{
    if (!menu || !relay)
        return;
    const int count = int(QuickInserts::dateTimeFormats(QLocale()).size());
    for (int i = 0; i < count; ++i) {
        QAction *a = menu->addAction(QString());
        a->setObjectName(QStringLiteral("DateTime%1").arg(i + 1));
        QObject::connect(a, &QAction::triggered, relay, [relay, i] {
            relay->setText(
                QuickInserts::formatDateTime(i, QDateTime::currentDateTime(), QLocale()));
        });
    }
    refreshCaptions(menu);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { refreshCaptions(menu); });
}
