#pragma once

#include "tags/tag_form.h"

// The helpers around the tag dialogs: one attribute, a visual filter effect
// around a text, and the character entities.
namespace Tags {

struct AttributeFields
{
    QString name, value;
};
// name="value", nothing before or after.
QString buildAttribute(const AttributeFields &f);
TagForm attributesForm();

struct FilterEffect
{
    QString caption; // the radio button's, blanks included
    QString opening;
    QString closing;
};
// The eight effects in the dialog's order.
const QList<FilterEffect> &filterEffects();

struct FilterFields
{
    int effect = 0; // index into filterEffects()
    QString text;
};
// The effect's opening tag, CR LF, the text and the closing tag.
QString buildFilter(const FilterFields &f);
DialogInfo filterDialogInfo();
// The first four effects go through the frame's builder; the others are
// handed over by the dialog itself.
inline constexpr int FilterEffectsBuiltByFrame = 4;

struct ExtendedCharacter
{
    QString shown; // the button's text
    QString code;  // what it puts into "HTML Code"
};
// The character buttons, row by row.
const QList<QList<ExtendedCharacter>> &extendedCharacterRows();

} // namespace Tags
