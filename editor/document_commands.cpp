#include "editor/document_commands.h"

#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "shell/about_box.h"
#include "shell/frame_form.h"
#include "shell/info_form.h"
#include "shell/maker.h"

#include <QDesktopServices>
#include <QMdiSubWindow>
#include <QUrl>

namespace {

// Wraps an editor operation so it is a no-op without a document.
template <typename F> CommandRegistry::Command onEditor(F f)
{
    return [f](TEditForm *doc) {
        if (doc)
            f(*doc->editor());
    };
}

} // namespace

void registerDocumentCommands(TFrameForm &frame)
{
    CommandRegistry &r = frame.commands();
    r.add(QStringLiteral("Close"), [](TEditForm *doc) {
        if (doc && doc->parentWidget())
            doc->parentWidget()->close();
    });
    r.add(QStringLiteral("Save"), [](TEditForm *doc) {
        if (doc)
            doc->save();
    });
    r.add(QStringLiteral("SaveAs"), [](TEditForm *doc) {
        if (doc)
            doc->saveAs();
    });
    r.add(QStringLiteral("Undo"), onEditor([](EditorControl &e) { e.undo(); }));
    r.add(QStringLiteral("Redo"), onEditor([](EditorControl &e) { e.redo(); }));
    r.add(QStringLiteral("Cut"), onEditor([](EditorControl &e) { e.cut(); }));
    r.add(QStringLiteral("Copy"), onEditor([](EditorControl &e) { e.copy(); }));
    r.add(QStringLiteral("Paste"), onEditor([](EditorControl &e) { e.paste(); }));
    r.add(QStringLiteral("Delete"), onEditor([](EditorControl &e) { e.deleteSelection(); }));
    // All of it: a page still coming in is put in whole first.
    r.add(QStringLiteral("SelectAll"), onEditor([](EditorControl &e) {
              e.finishLoading();
              e.selectAll(true);
          }));
    r.add(QStringLiteral("WordWrap"), [](TEditForm *doc) {
        if (doc)
            doc->setWordWrap(!doc->editor()->wordWrapOn());
    });
    r.add(QStringLiteral("DocumentInfo"), [&frame](TEditForm *doc) {
        TInfo *info = TInfo::createNew(&frame);
        info->show();
        if (doc)
            doc->refreshInfo();
    });
    r.add(QStringLiteral("About"), [&frame](TEditForm *) {
        TAboutBox box(&frame);
        box.exec();
    });
    r.add(QStringLiteral("HelpHomepage"), [](TEditForm *) {
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(Maker::HomePage)));
    });
}
