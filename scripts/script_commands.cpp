#include "scripts/script_commands.h"

#include "editor/edit_form.h"
#include "scripts/asp_samples.h"
#include "scripts/hand_over.h"
#include "scripts/javascript_editor.h"
#include "scripts/sample_library_dialog.h"
#include "scripts/script_tags.h"
#include "scripts/snippet_commands.h"
#include "scripts/vbscript_builder.h"
#include "shell/frame_form.h"
#include "tags/tag_controls.h"
#include "tags/tag_dialog.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A dialog that stays open beside the documents: its "&Ok" builds from the
// current instance and inserts into whichever document is active then.
void addModelessTagForm(TFrameForm &frame, const QString &openCommand, const Tags::TagForm &form)
{
    const QString className = form.info.className;
    const QString buildCommand = form.info.command;
    frame.commands().add(openCommand, [&frame, form, buildCommand](TEditForm *) {
        auto *dlg = new TTagDialog(form, &frame);
        dlg->setOkAction([&frame, buildCommand] { frame.runCommand(buildCommand); });
        dlg->show();
        dlg->raise();
        dlg->activateWindow();
    });
    frame.commands().add(buildCommand, [className](TEditForm *doc) {
        if (TTagDialog *dlg = TTagDialog::current(className); dlg && doc)
            doc->insertText(dlg->build());
    });
}

class TApplet : public TTagDialog
{
public:
    explicit TApplet(QWidget *parent) : TTagDialog(Scripts::appletForm(), parent)
    {
        auto *add = new QPushButton(QStringLiteral("Add"), this);
        add->setObjectName(QStringLiteral("AddButton"));
        add->setAutoDefault(false);
        body()->addWidget(add, 0, Qt::AlignLeft);
        auto *memo = static_cast<QPlainTextEdit *>(field(QStringLiteral("Memo1")));
        connect(add, &QPushButton::clicked, this, [memo] {
            QTextCursor end = memo->textCursor();
            end.movePosition(QTextCursor::End);
            end.insertText(Scripts::appletParameterAddition(memoFieldText(memo)));
            memo->setTextCursor(end);
        });
    }
};

} // namespace

void registerScriptCommands(TFrameForm &frame)
{
    CommandRegistry &r = frame.commands();
    for (const Scripts::SnippetCommand &c : Scripts::snippetCommands()) {
        r.add(c.command, [text = c.text](TEditForm *doc) {
            if (doc)
                doc->insertText(text);
        });
    }

    addTagDialog(frame, QStringLiteral("JavaScriptEditor"), TJavaScript::dialogInfo(),
                 [](QWidget *parent) { return new TJavaScript(parent); });
    for (const Scripts::SampleLibrary &lib : Scripts::sampleLibraries()) {
        addTagDialog(frame, lib.openCommand, TJavaScriptSamples::dialogInfo(lib),
                     [lib](QWidget *parent) { return new TJavaScriptSamples(lib, parent); });
    }
    addTagDialog(frame, QStringLiteral("Applet"), Scripts::appletForm().info,
                 [](QWidget *parent) { return new TApplet(parent); });
    addModelessTagForm(frame, QStringLiteral("ASPServerVariables"), Scripts::serverVariablesForm());

    r.add(QStringLiteral("VBScript"), [&frame](TEditForm *) {
        auto *dlg = new TVBScript(&frame);
        QObject::connect(dlg, &TVBScript::insertRequested, &frame,
                         [&frame] { frame.runCommand(QStringLiteral("Knap_VB")); });
        dlg->show();
    });
    r.add(QStringLiteral("Knap_VB"), [](TEditForm *doc) {
        TVBScript *dlg = TVBScript::current();
        if (!doc || !dlg)
            return;
        const QString text = dlg->build();
        if (!text.isEmpty())
            doc->insertText(text);
    });

    r.add(QStringLiteral("ASPSamples"), [&frame](TEditForm *) {
        TASP_Samples dlg(
            [&frame](const QString &text) {
                frame.handOverMemo(QStringLiteral("ASP_Memo"))->setText(text);
            },
            &frame);
        dlg.setAttribute(Qt::WA_DeleteOnClose, false);
        dlg.exec();
    });
}
