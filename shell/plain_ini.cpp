#include "shell/plain_ini.h"

#include <QIODevice>

#include <algorithm>
#include <map>

namespace {

// Section and key names: what QSettings' own ini format escapes is escaped
// the same way, so both read each other's names.
bool isPlainNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '-' || u == '.';
}

QString escapedName(const QString &name)
{
    QString out;
    for (const QChar c : name) {
        if (c == u'/')
            out += u'\\';
        else if (isPlainNameChar(c))
            out += c;
        else if (c.unicode() <= 0xff)
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += QStringLiteral("%U%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString unescapedName(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\') {
            out += u'/';
            continue;
        }
        if (c == u'%') {
            const bool wide = text.mid(i + 1, 1) == QLatin1String("U");
            const qsizetype digits = wide ? 4 : 2;
            bool ok = false;
            const uint code = text.mid(i + 1 + (wide ? 1 : 0), digits).toUInt(&ok, 16);
            if (ok && text.size() >= i + 1 + (wide ? 1 : 0) + digits) {
                out += QChar(char16_t(code));
                i += digits + (wide ? 1 : 0);
                continue;
            }
        }
        out += c;
    }
    return out;
}

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

bool needsQuotes(const QString &value)
{
    if (value.isEmpty())
        return false;
    if (value.front().isSpace() || value.back().isSpace() || value.front() == u'"')
        return true;
    return std::any_of(value.begin(), value.end(), [](QChar c) {
        return c == u'\\' || c == u'"' || c.unicode() < 0x20 || c.unicode() == 0x7f;
    });
}

QString quoted(const QString &value)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                out += QStringLiteral("\\x%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + u'"';
}

// Backslash escapes as both formats write them; an unknown one stays as it is.
// Stops after a closing quote when inQuotes, and reports where.
QString unescaped(const QString &text, qsizetype from, bool inQuotes, qsizetype *end)
{
    QString out;
    qsizetype i = from;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes && c == u'"')
            break;
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar e = text.at(++i);
        switch (e.unicode()) {
        case 'n':
            out += u'\n';
            break;
        case 'r':
            out += u'\r';
            break;
        case 't':
            out += u'\t';
            break;
        case 'a':
            out += u'\a';
            break;
        case 'b':
            out += u'\b';
            break;
        case 'f':
            out += u'\f';
            break;
        case 'v':
            out += u'\v';
            break;
        case '0':
            out += QChar(0);
            break;
        case 'x': {
            qsizetype n = 0;
            while (n < 4 && i + 1 + n < text.size() && isHexDigit(text.at(i + 1 + n)))
                ++n;
            if (n == 0) {
                out += QLatin1String("\\x");
                break;
            }
            out += QChar(char16_t(text.mid(i + 1, n).toUInt(nullptr, 16)));
            i += n;
            break;
        }
        case '\\':
        case '"':
        case '\'':
        case '?':
            out += e;
            break;
        default:
            out += u'\\';
            out += e;
        }
    }
    if (end)
        *end = i;
    return out;
}

QString valueOf(const QString &text)
{
    QString value;
    if (text.startsWith(u'"')) {
        qsizetype end = 0;
        value = unescaped(text, 1, true, &end);
        // Anything after the closing quote means the text was not one quoted
        // value (a list written by another program): keep it whole.
        if (end >= text.size() || !text.mid(end + 1).trimmed().isEmpty())
            value = unescaped(text, 0, false, nullptr);
    } else {
        value = unescaped(text, 0, false, nullptr);
    }
    // QSettings doubles a leading "@", which marks its typed values.
    if (value.startsWith(QLatin1String("@@")))
        value.remove(0, 1);
    return value;
}

// "Button2" before "Button10": runs of digits compare by their number.
bool naturalLess(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            const qulonglong na = a.mid(i, ei - i).toULongLong();
            const qulonglong nb = b.mid(j, ej - j).toULongLong();
            if (na != nb)
                return na < nb;
            i = ei;
            j = ej;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j);
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
}

const QString General = QStringLiteral("General");

} // namespace

namespace PlainIni {

QSettings::Format format()
{
    static const QSettings::Format f =
        QSettings::registerFormat(QStringLiteral("ini"), &read, &write);
    return f;
}

bool read(QIODevice &device, QSettings::SettingsMap &map)
{
    QString section;
    const QStringList lines = QString::fromUtf8(device.readAll()).split(u'\n');
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.indexOf(u']');
            section = unescapedName(line.mid(1, close < 0 ? -1 : close - 1).trimmed());
            if (section.compare(General, Qt::CaseInsensitive) == 0)
                section.clear();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = unescapedName(line.left(eq).trimmed());
        map.insert(section.isEmpty() ? key : section + u'/' + key,
                   valueOf(line.mid(eq + 1).trimmed()));
    }
    return true;
}

bool write(QIODevice &device, const QSettings::SettingsMap &map)
{
    // Section -> key -> line, keys in natural order.
    std::map<QString, std::map<QString, QString, decltype(&naturalLess)>> sections;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(u'/');
        const QString section = slash < 0 ? General : it.key().left(slash);
        const QString key = slash < 0 ? it.key() : it.key().mid(slash + 1);
        QString value = it.value().toString();
        if (value.startsWith(u'@'))
            value.prepend(u'@');
        auto &keys = sections.try_emplace(section, &naturalLess).first->second;
        keys[key] = escapedName(key) + u'=' + (needsQuotes(value) ? quoted(value) : value);
    }
    QByteArray out;
    for (const auto &[section, keys] : sections) {
        if (!out.isEmpty())
            out += '\n';
        out += '[' + escapedName(section).toUtf8() + "]\n";
        for (const auto &[key, line] : keys)
            out += line.toUtf8() + '\n';
    }
    return device.write(out) == out.size();
}

} // namespace PlainIni
