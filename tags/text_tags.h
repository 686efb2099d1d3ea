#pragma once

#include "tags/tag_form.h"

// The text and link tags: the fields of each dialog, its pure builder and,
// for the dialogs made only of fields, the form that lays them out.
namespace Tags {

// The scheme list of the link dialog's URL field, shared by the DHTML
// assistants' address fields.
QStringList urlSchemes();

struct LinkFields
{
    QString url, target, name, description;
};
QString buildLink(const LinkFields &f);
TagForm linkForm();

struct EmailFields
{
    QString email, subject, description;
};
QString buildEmail(const EmailFields &f);
TagForm emailForm();

struct BookmarkFields
{
    QString name;
};
QString buildBookmark(const BookmarkFields &f);
TagForm bookmarkForm();

struct BaseFontFields
{
    QString size, face;
};
QString buildBaseFont(const BaseFontFields &f);
TagForm baseFontForm();

struct CommentFields
{
    QString text;
};
QString buildComment(const CommentFields &f);
TagForm commentForm();

struct FontFields
{
    QString font, color, size, text;
};
QString buildFont(const FontFields &f);
TagForm fontForm();

struct MetaFields
{
    QString httpEquiv, name, content;
};
QString buildMeta(const MetaFields &f);
TagForm metaForm();

// The File dialog inserts the text of the file it shows, nothing around it.
struct FileFields
{
    QString text;
};
QString buildFile(const FileFields &f);
DialogInfo fileDialogInfo();

// The Color dialog inserts its "HTML Value" alone.
struct ColorFields
{
    QString htmlValue;
};
QString buildColor(const ColorFields &f);
DialogInfo colorDialogInfo();

} // namespace Tags
