#include "tags/tag_commands.h"

#include "tags/colour_dialog.h"
#include "tags/file_dialog.h"
#include "tags/tag_dialog.h"
#include "tags/text_tags.h"

#include <QString>

namespace {

// Dialogs made of fields alone: the command that opens each, and its form.
struct FormEntry
{
    const char *openCommand;
    Tags::TagForm (*form)();
};

const FormEntry Forms[] = {
    {"Link", Tags::linkForm},         {"Email", Tags::emailForm},
    {"Bookmark", Tags::bookmarkForm}, {"BaseFont", Tags::baseFontForm},
    {"Comment", Tags::commentForm},   {"Font", Tags::fontForm},
    {"Meta", Tags::metaForm},
};

} // namespace

void registerTagCommands(TFrameForm &frame)
{
    for (const FormEntry &e : Forms)
        addTagForm(frame, QString::fromLatin1(e.openCommand), e.form());

    // Dialogs with behaviour of their own.
    addTagDialog(frame, QStringLiteral("InsertFile"), Tags::fileDialogInfo(),
                 [](QWidget *parent) { return new Tinsert(parent); });
    addTagDialog(frame, QStringLiteral("Color"), Tags::colorDialogInfo(),
                 [](QWidget *parent) { return new TFarve1(parent); });
}
