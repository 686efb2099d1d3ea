#include "tags/tag_list.h"

#include "shell/errors.h"
#include "shell/user_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringConverter>

namespace Tags {

using namespace Qt::Literals::StringLiterals;

namespace {

QString decode(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(bytes);
}

} // namespace

TagList parseTagList(const QByteArray &bytes)
{
    TagList out;
    if (bytes.contains('\0')) {
        out.error = u"This is not a text file (it holds binary data)."_s;
        return out;
    }
    QString text = decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace('\r', '\n');
    const QStringList lines = text.split('\n');
    int previousDepth = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        qsizetype depth = 0;
        while (depth < line.size() && (line[depth] == ' ' || line[depth] == '\t'))
            ++depth;
        if (depth == line.size())
            continue; // blank
        if (depth > previousDepth + 1) {
            out.items.clear();
            out.error = previousDepth < 0
                            ? u"Line %1 is indented, but the first item must start at the "
                              "left edge."_s.arg(i + 1)
                            : u"Line %1 is indented %2 levels deeper than the item above it; "
                              "an item may be at most one level deeper."_s.arg(i + 1)
                                  .arg(depth - previousDepth);
            return out;
        }
        out.items.append({line.mid(depth), int(depth)});
        previousDepth = int(depth);
    }
    return out;
}

TagList readTagList(const QString &path)
{
    TagList out;
    if (!QFileInfo::exists(path)) {
        out.error = u"The tag list \"%1\" does not exist."_s.arg(path);
        return out;
    }
    QFile f;
    try {
        UserFiles::openForReading(f, path);
    } catch (const FileError &e) {
        out.error = u"The tag list \"%1\" cannot be read. %2"_s.arg(path, e.reason());
        return out;
    }
    // A list of tags is small; a huge file is the wrong one, not one to load.
    constexpr qint64 MaxBytes = 4 << 20;
    if (f.size() > MaxBytes) {
        out.error = u"\"%1\" is too large to be a tag list."_s.arg(path);
        return out;
    }
    out = parseTagList(f.read(MaxBytes));
    if (!out.error.isEmpty())
        out.error = u"The tag list \"%1\" cannot be used. %2"_s.arg(path, out.error);
    return out;
}

QByteArray tagListBytes(const QStringList &tags)
{
    QByteArray out;
    for (const QString &tag : tags)
        out += tag.toUtf8() + "\r\n";
    return out;
}

QString writeTagList(const QString &path, const QStringList &tags)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(tagListBytes(tags)) < 0 || !f.commit())
        return u"The tag list \"%1\" cannot be written: %2"_s.arg(path, f.errorString());
    return {};
}

const QList<TagCategory> &builtInTagCategories()
{
    static const QList<TagCategory> categories = [] {
        QFile f(u":/tags/tag_chooser.txt"_s);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("The tag chooser's categories are missing from the build");
        QList<TagCategory> out;
        for (const TagListItem &item : parseTagList(f.readAll()).items) {
            if (item.text.startsWith('#'))
                continue;
            if (item.depth == 0)
                out.append({item.text, {}});
            else if (!out.isEmpty())
                out.last().tags.append(item.text);
        }
        return out;
    }();
    return categories;
}

QString tagChooserCommand(const QString &tag)
{
    struct Entry
    {
        const char *tag;
        const char *command;
    };
    // The commands of the menu entries that open these dialogs.
    static const Entry Entries[] = {
        {"<A>", "Link"},
        {"<APPLET>", "Applet"},
        {"<AREA>", "FormTextarea"},
        {"<BASE>", "BaseFont"},
        {"<BGSOUND>", "BGSound"},
        {"<BODY>", "HTMLStart"},
        {"<HTML>", "HTMLStart"},
        {"<TITLE>", "HTMLStart"},
        {"<EMBED>", "Embed"},
        {"<IMG>", "Picture"},
        {"<MARQUEE>", "Marquee"},
        {"<META>", "Meta"},
        {"<SCRIPT>", "JavaScriptEditor"},
        {"<SOUND>", "Sound"},
    };
    for (const Entry &e : Entries)
        if (tag == QLatin1String(e.tag))
            return QString::fromLatin1(e.command);
    return {};
}

} // namespace Tags
