#include "tags/tag_commands.h"

#include "tags/colour_dialog.h"
#include "tags/file_dialog.h"
#include "tags/form_tags.h"
#include "tags/grid_dialogs.h"
#include "tags/helper_commands.h"
#include "tags/media_dialogs.h"
#include "tags/media_tags.h"
#include "tags/table_tags.h"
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
    {"Link", Tags::linkForm},
    {"Email", Tags::emailForm},
    {"Bookmark", Tags::bookmarkForm},
    {"BaseFont", Tags::baseFontForm},
    {"Comment", Tags::commentForm},
    {"Font", Tags::fontForm},
    {"Meta", Tags::metaForm},
    {"ImageMap", Tags::mapForm},
    {"Sound", Tags::soundForm},
    {"BGSound", Tags::bgSoundForm},
    {"Embed", Tags::embedForm},
    {"Marquee", Tags::marqueeForm},
    {"Form", Tags::formForm},
    {"FormText", Tags::formTextForm},
    {"FormTextarea", Tags::textAreaForm},
    {"FormRadio", Tags::radioForm},
    {"FormCheckbox", Tags::checkboxForm},
    {"FormPassword", Tags::passwordForm},
    {"FormImage", Tags::formImageForm},
    {"FormSubmit", Tags::submitForm},
    {"FormReset", Tags::resetForm},
    {"FormButton", Tags::buttonForm},
    {"FormFile", Tags::formFileForm},
    {"FormHidden", Tags::hiddenForm},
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
    addTagDialog(frame, QStringLiteral("Picture"), Tags::pictureForm().info,
                 [](QWidget *parent) { return new TPicture(parent); });
    addTagDialog(frame, QStringLiteral("Movie"), Tags::movieForm().info,
                 [](QWidget *parent) { return new TMovie(parent); });
    addTagDialog(frame, QStringLiteral("FormCombobox"), Tags::comboboxForm().info,
                 [](QWidget *parent) { return new TFormCombobox(parent); });
    addTagDialog(frame, QStringLiteral("TableEditor"), Tags::tableDialogInfo(),
                 [](QWidget *parent) { return new Ttable(parent); });
    addTagDialog(frame, QStringLiteral("ListEditor"), Tags::listDialogInfo(),
                 [](QWidget *parent) { return new TList(parent); });
    registerHelperTagCommands(frame);
}
