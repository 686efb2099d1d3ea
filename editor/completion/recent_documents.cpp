#include "editor/completion/recent_documents.h"

#include "editor/completion/recent_files.h"
#include "editor/completion/writing_help.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "shell/error_dialog.h"
#include "shell/frame_form.h"
#include "shell/settings_keys.h"
#include "shell/settings_store.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

namespace {

QString readStored(const SettingKeys::Key &key)
{
    const QString v = SettingsStore::frameStore().read(QString::fromLatin1(key.name));
    return v == SettingsStore::ErrorValue ? QString::fromLatin1(key.defaultValue) : v;
}

void writeStored(const SettingKeys::Key &key, const QString &value)
{
    SettingsStore::frameStore().write(QString::fromLatin1(key.name), value);
}

QStringList recentFiles()
{
    return RecentFiles::fromStored(readStored(SettingKeys::RecentFiles));
}

void rememberFile(const QString &path)
{
    if (path.isEmpty() || path == TEditForm::Untitled)
        return;
    writeStored(SettingKeys::RecentFiles,
                RecentFiles::toStored(RecentFiles::added(recentFiles(), path)));
}

void fillRecentMenu(TFrameForm &frame, QMenu *menu)
{
    menu->clear();
    const QStringList files = recentFiles();
    if (files.isEmpty()) {
        menu->addAction(QStringLiteral("(No Recent Files)"))->setEnabled(false);
        return;
    }
    int n = 0;
    for (const QString &path : files) {
        ++n;
        QString caption = path;
        caption.replace('&', QLatin1String("&&"));
        QAction *a = menu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(caption)
                                            : QStringLiteral("1&0 %1").arg(caption));
        a->setStatusTip(path);
        QObject::connect(a, &QAction::triggered, &frame, [&frame, path] {
            if (!QFileInfo(path).isFile()) {
                QStringList list = recentFiles();
                list.removeAll(path);
                writeStored(SettingKeys::RecentFiles, RecentFiles::toStored(list));
                QMessageBox::information(
                    &frame, QStringLiteral("Recent Files"),
                    QStringLiteral(
                        "%1\nno longer exists. It was taken off the list of recent files.")
                        .arg(path));
                return;
            }
            try {
                frame.openFile(path);
            } catch (...) {
                TErrorDialog::reportCurrentException(QStringLiteral("RecentFiles"));
            }
        });
    }
}

void hookRecentMenu(TFrameForm &frame, QMenu *menu)
{
    if (!menu || menu->property("recentHooked").toBool())
        return;
    menu->setProperty("recentHooked", true);
    QObject::connect(menu, &QMenu::aboutToShow, menu,
                     [&frame, menu] { fillRecentMenu(frame, menu); });
}

// Notes the documents open when the frame is asked to close.
class SessionRecorder : public QObject
{
public:
    explicit SessionRecorder(TFrameForm *frame) : QObject(frame), m_frame(frame)
    {
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (watched == m_frame && e->type() == QEvent::Close) {
            QList<RecentFiles::SessionDocument> open;
            for (TEditForm *doc : m_frame->documents())
                if (doc->fileName() != TEditForm::Untitled)
                    open.append({doc->fileName(), doc->editor()->caretParagraph()});
            writeStored(SettingKeys::LastSession, RecentFiles::sessionToStored(open));
        }
        return QObject::eventFilter(watched, e);
    }

private:
    TFrameForm *m_frame;
};

} // namespace

void registerRecentDocuments(TFrameForm &frame)
{
    QObject::connect(&frame, &TFrameForm::documentCreated, &frame, [&frame](TEditForm *doc) {
        hookRecentMenu(frame, doc->findChild<QMenu *>(QStringLiteral("RecentFiles")));
        QObject::connect(doc, &TEditForm::fileNameChanged, doc, &rememberFile);
    });
    new SessionRecorder(&frame);
    // The frame builds its own menus after the commands are registered.
    QTimer::singleShot(0, &frame, [&frame] {
        for (QMenu *m : frame.findChildren<QMenu *>(QStringLiteral("RecentFiles")))
            hookRecentMenu(frame, m);
    });
}

void reopenLastDocuments(TFrameForm &frame)
{
    if (!WritingHelp::switches().reopenDocuments)
        return;
    const QList<RecentFiles::SessionDocument> last =
        RecentFiles::sessionFromStored(readStored(SettingKeys::LastSession));
    QStringList failed;
    for (const RecentFiles::SessionDocument &d : last) {
        try {
            TEditForm *doc = frame.openFile(d.path);
            // A large page comes in piece by piece: its line is there once
            // all of it is.
            EditorControl *editor = doc->editor();
            editor->whenLoaded(editor, [editor, wanted = d.line] {
                const int line = std::min(wanted, editor->lineCount() - 1);
                editor->setCursorPosition(line, 0);
                editor->ensureLineVisible(line);
            });
        } catch (...) {
            failed.append(d.path);
        }
    }
    if (!failed.isEmpty())
        QMessageBox::warning(&frame, QStringLiteral("Reopen Documents"),
                             QStringLiteral("These documents of the last session could not be "
                                            "read and were not opened:\n\n%1")
                                 .arg(failed.join('\n')));
}
