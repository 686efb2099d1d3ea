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

constexpr auto WholeText = CommandRegistry::Needs::WholeText;

} // namespace

void registerDocumentCommands(TFrameForm &frame)
{
    CommandRegistry &r = frame.commands();
    r.add(QStringLiteral("Close"), [](TEditForm *doc) {
        if (doc && doc->parentWidget())
            doc->parentWidget()->close();
    });
    // A document still being read has nothing to write yet; one coming in
    // piece by piece would be written whole, but Save marks it saved, which
    // is true only of the whole text.
    r.add(
        QStringLiteral("Save"),
        [](TEditForm *doc) {
            if (doc)
                doc->save();
        },
        WholeText);
    r.add(
        QStringLiteral("SaveAs"),
        [](TEditForm *doc) {
            if (doc)
                doc->saveAs();
        },
        WholeText);
    r.add(QStringLiteral("Undo"), onEditor([](EditorControl &e) { e.undo(); }));
    r.add(QStringLiteral("Redo"), onEditor([](EditorControl &e) { e.redo(); }));
    r.add(QStringLiteral("Cut"), onEditor([](EditorControl &e) { e.cut(); }));
    r.add(QStringLiteral("Copy"), onEditor([](EditorControl &e) { e.copy(); }));
    r.add(QStringLiteral("Paste"), onEditor([](EditorControl &e) { e.paste(); }));
    r.add(QStringLiteral("Delete"), onEditor([](EditorControl &e) { e.deleteSelection(); }));
    // All of it: once a page still coming in is in whole.
    r.add(QStringLiteral("SelectAll"), onEditor([](EditorControl &e) { e.selectAll(true); }),
          WholeText);
    r.add(QStringLiteral("WordWrap"), [](TEditForm *doc) {
        if (doc)
            doc->setWordWrap(!doc->editor()->wordWrapOn());
    });
    // Its figures count the whole text.
    r.add(
        QStringLiteral("DocumentInfo"),
        [&frame](TEditForm *doc) {
            TInfo *info = TInfo::createNew(&frame);
            info->show();
            if (doc)
                doc->refreshInfo();
        },
        WholeText);
    r.add(QStringLiteral("About"), [&frame](TEditForm *) {
        TAboutBox box(&frame);
        box.exec();
    });
    r.add(QStringLiteral("HelpHomepage"), [](TEditForm *) {
        QDesktopServices::openUrl(QUrl(QString::fromLatin1(Maker::HomePage)));
    });
}
