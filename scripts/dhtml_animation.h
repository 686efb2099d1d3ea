#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The DHTML animation builder without its window: an entrance effect and a
// line of text become an animated paragraph, optionally behind the script
// that plays it.
namespace Dhtml {

// The effects in the order the builder lists them.
QStringList animationEffects();

// The animation script, its lines each followed by CR LF.
QString animationScript();

enum class AnimationCode
{
    None, // neither "Min" nor "Max" chosen
    Min,  // the script is already in the document: the paragraph alone
    Max,  // the body's load handler and the script in front of the paragraph
};

struct AnimationFields
{
    QString effect;
    QString text;
    AnimationCode code = AnimationCode::None;
};

QString animationParagraph(const QString &effect, const QString &text);
// Nothing while neither "Min" nor "Max" is chosen.
std::optional<QString> buildAnimation(const AnimationFields &f);

} // namespace Dhtml
