#include "tags/attribute_tags.h"

#include <QFile>

namespace Tags {

using namespace Qt::Literals::StringLiterals;

namespace {

// A table shipped as a resource: its lines without comments, fields split at tabs.
QList<QStringList> resourceTable(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("Resource %s is missing from the build", qPrintable(path));
    QList<QStringList> rows;
    for (QString line : QString::fromUtf8(f.readAll()).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith('#'))
            continue;
        rows.append(line.isEmpty() ? QStringList() : line.split('\t'));
    }
    while (!rows.isEmpty() && rows.constLast().isEmpty())
        rows.removeLast();
    return rows;
}

} // namespace

QString buildAttribute(const AttributeFields &f)
{
    return f.name + "=\"" + f.value + "\"";
}

TagForm attributesForm()
{
    return makeForm<AttributeFields>(
        {u"TAttributes"_s, u"Advanced Attributes"_s, u"Knap_Attributes"_s},
        {
            {{u"Choose a attributes"_s,
              Control::Combo,
              u"ComboBox1"_s,
              {u"TITLE"_s, u"STYLE"_s, u"CLASS"_s, u"ID"_s, u"ACCESSKEY"_s, u"LANG"_s}},
             &AttributeFields::name},
            {{u"Value"_s, Control::Edit, u"Edit1"_s}, &AttributeFields::value},
        },
        buildAttribute);
}

const QList<FilterEffect> &filterEffects()
{
    static const QList<FilterEffect> effects = [] {
        QList<FilterEffect> out;
        for (const QStringList &row : resourceTable(u":/tags/filter_effects.txt"_s))
            if (row.size() == 3)
                out.append({row[0], row[1], row[2]});
        return out;
    }();
    return effects;
}

QString buildFilter(const FilterFields &f)
{
    const QList<FilterEffect> &effects = filterEffects();
    if (f.effect < 0 || f.effect >= effects.size())
        return {};
    const FilterEffect &e = effects[f.effect];
    return e.opening + u"\r\n"_s + f.text + e.closing;
}

DialogInfo filterDialogInfo()
{
    return {u"TFilter"_s, u"IE Filter Effect"_s, u"Knap_Filter"_s};
}

const QList<QList<ExtendedCharacter>> &extendedCharacterRows()
{
    static const QList<QList<ExtendedCharacter>> rows = [] {
        QList<QList<ExtendedCharacter>> out{{}};
        for (const QStringList &row : resourceTable(u":/tags/extended_characters.txt"_s)) {
            if (row.size() == 2)
                out.last().append({row[0], row[1]});
            else if (!out.last().isEmpty())
                out.append(QList<ExtendedCharacter>());
        }
        return out;
    }();
    return rows;
}

} // namespace Tags
