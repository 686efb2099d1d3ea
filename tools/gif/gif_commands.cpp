#include "tools/gif/gif_commands.h"

#include "shell/frame_form.h"
#include "tools/gif/animator_form.h"
#include "tools/gif/converter_forms.h"

namespace {

// Each use opens a new window, modal, freed when it closes.
template <typename Window> void runModal(TFrameForm *frame)
{
    Window window(frame);
    window.exec();
}

} // namespace

void registerGifCommands(TFrameForm &frame)
{
    CommandRegistry &commands = frame.commands();
    commands.add(QStringLiteral("GifAnimator"),
                 [&frame](TEditForm *) { runModal<TAnimatorForm>(&frame); });
    commands.add(QStringLiteral("BmpToGif"),
                 [&frame](TEditForm *) { runModal<Tbmptogif>(&frame); });
    commands.add(QStringLiteral("GifToBmp"),
                 [&frame](TEditForm *) { runModal<Tgiftobmp>(&frame); });
    commands.add(QStringLiteral("GifDeAnimation"),
                 [&frame](TEditForm *) { runModal<Tdeanimation>(&frame); });
}
