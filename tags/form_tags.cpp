#include "tags/form_tags.h"

namespace Tags {

using namespace Qt::Literals::StringLiterals;

namespace {

QStringList alignItems()
{
    return {u"TOP"_s,     u"MIDDLE"_s,   u"RIGHT"_s,     u"LEFT"_s,
            u"TEXTTOP"_s, u"BASELINE"_s, u"ABSMIDDLE"_s, u"ABSBOTTOM"_s};
}

// "<INPUT TYPE=\"X\" NAME=.. VALUE=.. ALIGN=..", the part every button shares.
QString inputHead(const QString &type, const ButtonFields &f)
{
    return "<INPUT TYPE=\"" + type + "\" NAME=\"" + f.name + "\" VALUE=\"" + f.value +
           "\" ALIGN=\"" + f.align + "\"";
}

// Size before MAXLENGTH and in mixed case, as pages made by earlier versions have it.
QString sizedInput(const QString &type, const InputFields &f)
{
    return inputHead(type, {f.name, f.value, f.align}) + " Size=\"" + f.size + "\" MAXLENGTH=\"" +
           f.maxLength + "\"";
}

TagForm buttonLike(DialogInfo info, QString (*builder)(const ButtonFields &))
{
    return makeForm<ButtonFields>(
        std::move(info),
        {
            {{u"Name"_s, Control::Edit, u"Name"_s}, &ButtonFields::name},
            {{u"Value"_s, Control::Edit, u"Value"_s}, &ButtonFields::value},
            {{u"Align"_s, Control::Combo, u"Align"_s, alignItems()}, &ButtonFields::align},
        },
        builder);
}

QList<Row<InputFields>> sizedRows()
{
    return {
        {{u"Name"_s, Control::Edit, u"Name"_s}, &InputFields::name},
        {{u"Value"_s, Control::Edit, u"Value"_s}, &InputFields::value},
        {{u"Align"_s, Control::Combo, u"Align"_s, alignItems()}, &InputFields::align},
        {{u"Max Length"_s, Control::Spin, u"MaxLength"_s, {}, u"20"_s}, &InputFields::maxLength},
        {{u"Size"_s, Control::Spin, u"Size"_s, {}, u"20"_s}, &InputFields::size},
    };
}

} // namespace

QString buildForm(const FormFields &f)
{
    return "<FORM ACTION=\"" + f.action + "\" METHOD=\"" + f.method + "\" TARGET=\"" + f.target +
           "\" ENCTYPE=\"" + f.encType + "\"></FORM>";
}

TagForm formForm()
{
    return makeForm<FormFields>(
        {u"TForm0"_s, u"Form"_s, u"Knap_Form"_s},
        {
            {{u"Action"_s, Control::Edit, u"Action"_s}, &FormFields::action},
            {{u"Method"_s, Control::Combo, u"Method"_s, {u"POST"_s, u"GET"_s}},
             &FormFields::method},
            {{u"Target"_s, Control::Edit, u"Target"_s}, &FormFields::target},
            {{u"EncType"_s,
              Control::Combo,
              u"EncType"_s,
              {u"application/x-www-form-urlencoded"_s, u"multipart/form-data"_s}},
             &FormFields::encType},
        },
        buildForm);
}

QString buildFormText(const InputFields &f)
{
    return sizedInput(u"TEXT"_s, f) + ">";
}

QString buildPassword(const InputFields &f)
{
    return sizedInput(u"PASSWORD"_s, f) + ">";
}

QString buildFormFile(const InputFields &f)
{
    return sizedInput(u"FILE"_s, f) + " ACCEPT=\"" + f.accept + "\">";
}

TagForm formTextForm()
{
    return makeForm<InputFields>({u"TFormText"_s, u"Form Text"_s, u"Knap_FormText"_s}, sizedRows(),
                                 buildFormText);
}

TagForm passwordForm()
{
    return makeForm<InputFields>({u"TPassword"_s, u"Password"_s, u"Knap_Password"_s}, sizedRows(),
                                 buildPassword);
}

TagForm formFileForm()
{
    QList<Row<InputFields>> rows = sizedRows();
    rows.insert(2,
                {{u"Accept"_s, Control::Combo, u"Accept"_s, acceptItems()}, &InputFields::accept});
    return makeForm<InputFields>({u"TFormFile"_s, u"File"_s, u"Knap_Formfile"_s}, rows,
                                 buildFormFile);
}

QString buildTextArea(const TextAreaFields &f)
{
    return "<TEXTAREA NAME=\"" + f.name + "\" COLS=\"" + f.cols + "\" ROWS=\"" + f.rows +
           "\" WRAP=\"" + f.wrap + "\">" + f.content + "</TEXTAREA>";
}

TagForm textAreaForm()
{
    return makeForm<TextAreaFields>(
        {u"TFormTextArea"_s, u"TextArea"_s, u"Knap_TextArea"_s},
        {
            {{u"Name"_s, Control::Edit, u"Name"_s}, &TextAreaFields::name},
            {{u"Cols"_s, Control::Spin, u"Cols"_s, {}, u"0"_s}, &TextAreaFields::cols},
            {{u"Rows"_s, Control::Spin, u"Rows"_s, {}, u"0"_s}, &TextAreaFields::rows},
            {{u"Wrap"_s, Control::Combo, u"Wrap"_s, {u"OFF"_s, u"VIRTUAL"_s, u"PHYSICAL"_s}},
             &TextAreaFields::wrap},
            {{u"Content"_s, Control::Memo, u"Content"_s}, &TextAreaFields::content},
        },
        buildTextArea);
}

QString buildRadio(const ButtonFields &f)
{
    return inputHead(u"RADIO"_s, f) + ">";
}

QString buildCheckbox(const ButtonFields &f)
{
    return inputHead(u"CHECKBOX"_s, f) + ">";
}

QString buildSubmit(const ButtonFields &f)
{
    return inputHead(u"SUBMIT"_s, f) + ">";
}

QString buildReset(const ButtonFields &f)
{
    return inputHead(u"RESET"_s, f) + ">";
}

QString buildButton(const ButtonFields &f)
{
    return inputHead(u"BUTTON"_s, f) + ">";
}

QString buildHidden(const ButtonFields &f)
{
    return "<INPUT TYPE=\"HIDDEN\" NAME=\"" + f.name + "\" VALUE=\"" + f.value + "\">";
}

TagForm radioForm()
{
    return buttonLike({u"TRadio"_s, u"Radio"_s, u"Knap_Radio"_s}, buildRadio);
}

TagForm checkboxForm()
{
    return buttonLike({u"TCheckbox"_s, u"Checkbox"_s, u"Knap_Check"_s}, buildCheckbox);
}

TagForm submitForm()
{
    return buttonLike({u"TSubMit"_s, u"Submit"_s, u"Knap_Submit"_s}, buildSubmit);
}

TagForm resetForm()
{
    return buttonLike({u"TFormReset"_s, u"Reset"_s, u"Knap_Reset"_s}, buildReset);
}

TagForm buttonForm()
{
    return buttonLike({u"TFormButton"_s, u"Button"_s, u"Knap_Button"_s}, buildButton);
}

TagForm hiddenForm()
{
    return makeForm<ButtonFields>(
        {u"TFormHidden"_s, u"Hidden"_s, u"Form_Hidden"_s},
        {
            {{u"Name"_s, Control::Edit, u"Name"_s}, &ButtonFields::name},
            {{u"Value"_s, Control::Edit, u"Value"_s}, &ButtonFields::value},
        },
        buildHidden);
}

QString buildFormImage(const FormImageFields &f)
{
    return "<INPUT TYPE=\"IMAGE\" NAME=\"" + f.name + "\" SRC=\"" + f.url + "\" ALIGN=\"" +
           f.align + "\" BORDER=\"" + f.border + "\" WIDTH=\"" + f.width + "\" HEIGHT=\"" +
           f.height + "\">";
}

TagForm formImageForm()
{
    return makeForm<FormImageFields>(
        {u"TFormImage"_s, u"Form Image"_s, u"Form_Image"_s},
        {
            {{u"Name"_s, Control::Edit, u"Name"_s}, &FormImageFields::name},
            {{u"URL"_s, Control::Edit, u"URL"_s}, &FormImageFields::url},
            {{u"Align"_s, Control::Combo, u"Align"_s, alignItems()}, &FormImageFields::align},
            {{u"Border"_s, Control::Spin, u"Border"_s, {}, u"0"_s}, &FormImageFields::border},
            {{u"Width"_s, Control::Spin, u"Width"_s, {}, u"0"_s}, &FormImageFields::width},
            {{u"Height"_s, Control::Spin, u"Height"_s, {}, u"0"_s}, &FormImageFields::height},
        },
        buildFormImage);
}

QString buildCombobox(const ComboboxFields &f)
{
    return "<SELECT NAME=\"" + f.name + "\" SIZE=\"" + f.size + "\">" + f.options + "</SELECT>";
}

TagForm comboboxForm()
{
    return makeForm<ComboboxFields>(
        {u"TFormCombobox"_s, u"Combobox"_s, u"Knap_Combobox"_s},
        {
            {{u"Name"_s, Control::Edit, u"Name"_s}, &ComboboxFields::name},
            {{u"Size"_s, Control::Edit, u"Size"_s}, &ComboboxFields::size},
            {{u"Option"_s, Control::Memo, u"Option"_s}, &ComboboxFields::options},
        },
        buildCombobox);
}

QString newOptionLine()
{
    return u"<OPTION VALUE=\"\">\r\n"_s;
}

QStringList acceptItems()
{
    // The trailing blanks of two items are part of them: pages built with
    // them carry the blank inside the quotes.
    return {u"text/html"_s,
            u"text/plain"_s,
            u"application/msword"_s,
            u"application/msexcel"_s,
            u"application/postscript"_s,
            u"application/x-zip-compressed"_s,
            u"application/pdf"_s,
            u"application/rtf"_s,
            u"video/x-msvideo"_s,
            u"video/quicktime"_s,
            u"video/x-mpeg2"_s,
            u"audio/x-pn/realaudio"_s,
            u"audio/x-mpeg"_s,
            u"audio/x-waw"_s,
            u"audio/x-aiff"_s,
            u"audio/basic"_s,
            u"image/tiff"_s,
            u"image/jpeg"_s,
            u"image/gif "_s,
            u"image/x-png"_s,
            u"image/x-photo-cd"_s,
            u"image/x-MS-bmp"_s,
            u"image/x-rgb"_s,
            u"image/x-portable-pixmap "_s,
            u"image/x-portable-greymap"_s,
            u"image/x-portablebitmap"_s};
}

} // namespace Tags
