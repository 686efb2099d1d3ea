#include "tags/text_tags.h"

namespace Tags {

using namespace Qt::Literals::StringLiterals;

QString buildLink(const LinkFields &f)
{
    return "<A HREF=\"" + f.url + "\" TARGET=\"" + f.target + "\" NAME=\"" + f.name + "\">" +
           f.description + "</A>";
}

QStringList urlSchemes()
{
    // Every scheme but the first and the last keeps the blank the user types on.
    return {u"Http://"_s,   u"File:// "_s, u"Ftp:// "_s,  u"Gopher:// "_s,
            u"Https:// "_s, u"News: "_s,   u"Telnet: "_s, u"Wais:"_s};
}

TagForm linkForm()
{
    const QStringList schemes = urlSchemes();
    const QStringList targets = {u"_blank"_s, u"_self"_s, u"_parent"_s, u"_top"_s};
    return makeForm<LinkFields>(
        {u"TLink"_s, u"Link"_s, u"Knap_Link"_s},
        {
            {{u"URL"_s, Control::Combo, u"Url"_s, schemes}, &LinkFields::url},
            {{u"Target"_s, Control::Combo, u"target"_s, targets}, &LinkFields::target},
            {{u"Name"_s, Control::Edit, u"name"_s}, &LinkFields::name},
            {{u"Description"_s, Control::Memo, u"description"_s}, &LinkFields::description},
        },
        buildLink);
}

QString buildEmail(const EmailFields &f)
{
    return "<A HREF=\"mailto:" + f.email + "?subject=" + f.subject + "\">" + f.description + "</A>";
}

TagForm emailForm()
{
    return makeForm<EmailFields>(
        {u"TEmail"_s, u"Email"_s, u"Knap_Email"_s},
        {
            {{u"Email"_s, Control::Edit, u"URL"_s}, &EmailFields::email},
            {{u"Subject"_s, Control::Edit, u"Subject"_s}, &EmailFields::subject},
            {{u"Description"_s, Control::Memo, u"description"_s}, &EmailFields::description},
        },
        buildEmail);
}

QString buildBookmark(const BookmarkFields &f)
{
    return "<A NAME=\"" + f.name + "\">";
}

TagForm bookmarkForm()
{
    return makeForm<BookmarkFields>(
        {u"TBookmark"_s, u"Bookmark"_s, u"Knap_Bookmark"_s},
        {{{u"Bookmark name"_s, Control::Edit, u"BookmarkName"_s}, &BookmarkFields::name}},
        buildBookmark);
}

QString buildBaseFont(const BaseFontFields &f)
{
    return "<BASEFONT SIZE=\"" + f.size + "\" FACE=\"" + f.face + "\">";
}

TagForm baseFontForm()
{
    return makeForm<BaseFontFields>(
        {u"TBase"_s, u"Base Font"_s, u"Knap_Base"_s},
        {
            {{u"Size"_s, Control::Spin, u"Size"_s, {}, u"0"_s}, &BaseFontFields::size},
            {{u"Font Face"_s, Control::FontName, u"FontFace"_s, {}, u"Arial"_s},
             &BaseFontFields::face},
        },
        buildBaseFont);
}

QString buildComment(const CommentFields &f)
{
    return "<!--" + f.text + "-->";
}

TagForm commentForm()
{
    return makeForm<CommentFields>(
        {u"TKommentar"_s, u"Comment"_s, u"Knap_Comment"_s},
        {{{QString(), Control::WideMemo, u"Memo1"_s}, &CommentFields::text}}, buildComment);
}

QString buildFont(const FontFields &f)
{
    return "<FONT FACE=\"" + f.font + "\" SIZE=\"" + f.size + "\" COLOR=\"" + f.color + "\">" +
           f.text + "</FONT>";
}

TagForm fontForm()
{
    const QStringList sizes = {u"+4"_s, u"+3"_s, u"+2"_s, u"+1"_s, u"-1"_s,
                               u"-2"_s, u"-3"_s, u"-4"_s, u"1"_s,  u"2"_s,
                               u"3"_s,  u"4"_s,  u"5"_s,  u"6"_s,  u"7"_s};
    return makeForm<FontFields>(
        {u"TSkrift"_s, u"Skrift"_s, u"Knap_Font"_s},
        {
            {{u"Font"_s, Control::FontName, u"Font"_s}, &FontFields::font},
            {{u"Color"_s, Control::Colour, u"Color"_s}, &FontFields::color},
            {{u"Size"_s, Control::AutoComplete, u"Size"_s, sizes}, &FontFields::size},
            {{u"Text"_s, Control::Memo, u"Text"_s}, &FontFields::text},
        },
        buildFont);
}

QString buildMeta(const MetaFields &f)
{
    return "<META HTTP-EQUIV=\"" + f.httpEquiv + "\" NAME=\"" + f.name + "\" CONTENT=\"" +
           f.content + "\">";
}

TagForm metaForm()
{
    const QStringList items = {u"Description"_s, u"Expires"_s,    u"Reply-to"_s,
                               u"Keywords"_s,    u"PICS-Label"_s, u"Refresh"_s};
    return makeForm<MetaFields>(
        {u"TMeta"_s, u"Meta"_s, u"Knap_Meta"_s},
        {
            {{u"HTTP-EQUIV"_s, Control::AutoComplete, u"HttpEquiv"_s, items},
             &MetaFields::httpEquiv},
            {{u"Name"_s, Control::AutoComplete, u"Name"_s, items}, &MetaFields::name},
            {{u"Content"_s, Control::Memo, u"Content"_s}, &MetaFields::content},
        },
        buildMeta);
}

QString buildFile(const FileFields &f)
{
    return f.text;
}

DialogInfo fileDialogInfo()
{
    return {u"Tinsert"_s, u"File"_s, u"Knap_File"_s};
}

QString buildColor(const ColorFields &f)
{
    return f.htmlValue;
}

DialogInfo colorDialogInfo()
{
    return {u"TFarve1"_s, u"Color"_s, u"Knap_Farve"_s};
}

} // namespace Tags
