#include "editor/find_print_commands.h"

#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/find_replace.h"
#include "editor/print_text.h"
#include "shell/frame_form.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

template <typename F> CommandRegistry::Command onFindReplace(F f)
{
    return [f](TEditForm *doc) {
        if (FindReplace *fr = FindReplace::of(doc))
            f(*fr);
    };
}

} // namespace

void registerFindPrintCommands(TFrameForm &frame)
{
    CommandRegistry &r = frame.commands();
    r.add(QStringLiteral("Find"), onFindReplace([](FindReplace &fr) { fr.showFind(); }));
    r.add(QStringLiteral("FindNext"), onFindReplace([](FindReplace &fr) {
              if (fr.hasSearched())
                  fr.findNext();
          }),
          CommandRegistry::Needs::WholeText);
    r.add(QStringLiteral("Replace"), onFindReplace([](FindReplace &fr) { fr.showReplace(); }));
    r.add(QStringLiteral("Print"), [](TEditForm *doc) {
        if (!doc)
            return;
        QPrinter &printer = PrintText::sharedPrinter();
        QPrintDialog dlg(&printer, doc);
        dlg.setObjectName(QStringLiteral("PrintDialog1"));
        if (dlg.exec() != QDialog::Accepted)
            return;
        PrintText::print(printer, doc->editor()->lines(), doc->editor()->font());
    },
          CommandRegistry::Needs::WholeText);
    r.add(QStringLiteral("PrinterSetup"), [&frame](TEditForm *doc) {
        QPageSetupDialog dlg(&PrintText::sharedPrinter(),
                             doc ? static_cast<QWidget *>(doc) : static_cast<QWidget *>(&frame));
        dlg.setObjectName(QStringLiteral("PrinterSetupDialog1"));
        dlg.exec();
    });
}
