#pragma once

#include "tags/tag_form.h"

// The form element tags: the form itself and its twelve kinds of control.
namespace Tags {

struct FormFields
{
    QString action, method, target, encType;
};
QString buildForm(const FormFields &f);
TagForm formForm();

// Text, password and file inputs share these; file adds its media type.
struct InputFields
{
    QString name, value, align, maxLength, size, accept;
};
QString buildFormText(const InputFields &f);
QString buildPassword(const InputFields &f);
QString buildFormFile(const InputFields &f);
TagForm formTextForm();
TagForm passwordForm();
TagForm formFileForm();

struct TextAreaFields
{
    QString name, cols, rows, wrap, content;
};
QString buildTextArea(const TextAreaFields &f);
TagForm textAreaForm();

// Radio, check box, submit, reset, push button and hidden field.
struct ButtonFields
{
    QString name, value, align;
};
QString buildRadio(const ButtonFields &f);
QString buildCheckbox(const ButtonFields &f);
QString buildSubmit(const ButtonFields &f);
QString buildReset(const ButtonFields &f);
QString buildButton(const ButtonFields &f);
QString buildHidden(const ButtonFields &f);
TagForm radioForm();
TagForm checkboxForm();
TagForm submitForm();
TagForm resetForm();
TagForm buttonForm();
TagForm hiddenForm();

struct FormImageFields
{
    QString name, url, align, border, width, height;
};
QString buildFormImage(const FormImageFields &f);
TagForm formImageForm();

struct ComboboxFields
{
    QString name, size, options;
};
QString buildCombobox(const ComboboxFields &f);
TagForm comboboxForm();
// What "New option..." puts at the caret of the option memo.
QString newOptionLine();

// The media types offered by the file input's "Accept" box.
QStringList acceptItems();

} // namespace Tags
