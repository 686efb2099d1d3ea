#include "scripts/dhtml_animation.h"

#include "scripts/dhtml_text.h"

namespace Dhtml {

QStringList animationEffects()
{
    return {QStringLiteral("flyBottom"),
            QStringLiteral("flyLeft"),
            QStringLiteral("flyRight"),
            QStringLiteral("flyTop"),
            QStringLiteral("flyBottomLeft"),
            QStringLiteral("flyBottomRight"),
            QStringLiteral("flyTopLeft"),
            QStringLiteral("flyTopRightWord"),
            QStringLiteral("flyBottomRightWord"),
            QStringLiteral("dropWord"),
            QStringLiteral("spiral"),
            QStringLiteral("zoomIn"),
            QStringLiteral("zoomOut")};
}

QString animationScript()
{
    return storedText(QStringLiteral("animation.txt"));
}

QString animationParagraph(const QString &effect, const QString &text)
{
    return "<p dynamicanimation=\"" + effect +
           "\" style=\"position: relative !important; left: 10000 !important\">" + text + "</p>";
}

std::optional<QString> buildAnimation(const AnimationFields &f)
{
    switch (f.code) {
    case AnimationCode::None:
        return std::nullopt;
    case AnimationCode::Min:
        return animationParagraph(f.effect, f.text);
    case AnimationCode::Max:
        return QStringLiteral("<body onload=\"PagelornAnimation()\"> ") + animationScript() +
               animationParagraph(f.effect, f.text);
    }
    return std::nullopt;
}

} // namespace Dhtml
