#include "tools/mail/mail_message.h"

#include <QFileInfo>

namespace {

bool hasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

bool isAtext(QChar c)
{
    if (c.unicode() > 0x7e)
        return false;
    return c.isLetterOrNumber() || QStringLiteral("!#$%&'*+/=?^_`{|}~-").contains(c);
}

bool isDotAtom(const QString &s)
{
    if (s.isEmpty() || s.startsWith('.') || s.endsWith('.') || s.contains(QStringLiteral("..")))
        return false;
    for (QChar c : s)
        if (c != '.' && !isAtext(c))
            return false;
    return true;
}

bool isDomain(const QString &s)
{
    if (s.isEmpty() || s.size() > 253)
        return false;
    for (const QString &label : s.split('.')) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith('-') || label.endsWith('-'))
            return false;
        for (QChar c : label)
            if (c.unicode() > 0x7e || !(c.isLetterOrNumber() || c == '-'))
                return false;
    }
    return true;
}

bool isAddrSpec(const QString &s)
{
    const qsizetype at = s.lastIndexOf('@');
    if (at <= 0)
        return false;
    const QString local = s.left(at);
    return local.size() <= 64 && isDotAtom(local) && isDomain(s.mid(at + 1));
}

bool isPrintableAscii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// RFC 2047 "B" words of at most 39 bytes of UTF-8 each (52 once encoded), so
// even the first line, after the header's name, stays within 76 characters;
// a character is never split between words.
QByteArray encodedWords(const QString &text)
{
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        i += n - 1;
        if (chunk.size() + bytes.size() > 39) {
            words << chunk;
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words << chunk;
    QList<QByteArray> encoded;
    for (const QByteArray &word : words)
        encoded << "=?UTF-8?B?" + word.toBase64() + "?=";
    // Folded: each word on a line of its own keeps every line short.
    return encoded.join("\r\n ");
}

QByteArray headerText(const QString &text)
{
    return isPrintableAscii(text) ? text.toLatin1() : encodedWords(text);
}

QByteArray displayName(const QString &name)
{
    if (!isPrintableAscii(name))
        return encodedWords(name);
    bool plain = true;
    for (QChar c : name)
        if (c != ' ' && !isAtext(c))
            plain = false;
    if (plain)
        return name.toLatin1();
    QString quoted = name;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return '"' + quoted.toLatin1() + '"';
}

QByteArray addressList(const QStringList &names)
{
    QList<QByteArray> parts;
    for (const QString &text : names) {
        const std::optional<MailAddress> a = parseMailAddress(text);
        if (!a)
            continue;
        parts << (a->name.isEmpty() ? a->address.toLatin1()
                                    : displayName(a->name) + " <" + a->address.toLatin1() + '>');
    }
    return parts.join(",\r\n ");
}

} // namespace

QByteArray MailAddress::envelope() const
{
    return '<' + address.toLatin1() + '>';
}

std::optional<MailAddress> parseMailAddress(const QString &text)
{
    const QString t = text.trimmed();
    for (QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return std::nullopt;
    MailAddress result;
    if (t.endsWith('>')) {
        const qsizetype open = t.lastIndexOf('<');
        if (open < 0)
            return std::nullopt;
        result.address = t.mid(open + 1, t.size() - open - 2);
        QString name = t.left(open).trimmed();
        if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"')) {
            name = name.mid(1, name.size() - 2);
            name.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            name.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        }
        if (name.contains('<') || name.contains('>'))
            return std::nullopt;
        result.name = name;
    } else {
        result.address = t;
    }
    if (!isAddrSpec(result.address))
        return std::nullopt;
    return result;
}

QStringList splitNames(const QString &field)
{
    QStringList names;
    for (const QString &piece : field.split(QLatin1Char(';'))) {
        const QString name = piece.trimmed();
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

QString joinNames(const QStringList &names)
{
    return names.join(QLatin1Char(';'));
}

QString checkMailMessage(const MailMessage &message)
{
    if (message.to.isEmpty() && message.cc.isEmpty())
        return QStringLiteral("There must be at least one name in the To or CC box.");
    if (hasLineBreak(message.subject))
        return QStringLiteral("The subject must be a single line; remove its line breaks.");
    const QStringList recipients = message.to + message.cc;
    for (const QString &name : recipients)
        if (hasLineBreak(name))
            return QStringLiteral("The address \"%1\" holds a line break; an address must be a "
                                  "single line.")
                .arg(name.simplified());
    for (const QString &name : recipients)
        if (!parseMailAddress(name))
            return QStringLiteral("\"%1\" is not a valid e-mail address.").arg(name);
    for (const QString &path : message.attachments) {
        const QFileInfo file(path);
        if (!file.exists())
            return QStringLiteral("The attachment \"%1\" no longer exists.").arg(path);
        if (!file.isFile() || !file.isReadable())
            return QStringLiteral("The attachment \"%1\" cannot be read.").arg(path);
    }
    return {};
}

QList<QByteArray> buildMailHeaders(const MailMessage &message, const QDateTime &date,
                                   const QString &messageId)
{
    QList<QByteArray> headers;
    const std::optional<MailAddress> from = parseMailAddress(message.from);
    if (from)
        headers << "From: " + addressList({message.from});
    if (!message.to.isEmpty())
        headers << "To: " + addressList(message.to);
    if (!message.cc.isEmpty())
        headers << "Cc: " + addressList(message.cc);
    headers << "Subject: " + headerText(message.subject);
    headers << "Date: " + date.toString(Qt::RFC2822Date).toLatin1();
    headers << "Message-ID: <" + messageId.toLatin1() + '>';
    if (message.receiptRequested && from)
        headers << "Disposition-Notification-To: " + from->envelope();
    return headers;
}

QStringList xdgEmailArguments(const MailMessage &message)
{
    // Every recipient goes with an option of its own, so no typed text is
    // ever read as one of xdg-email's options.
    QStringList args{QStringLiteral("--utf8")};
    for (const QString &name : message.to)
        args << QStringLiteral("--to") << name;
    for (const QString &name : message.cc)
        args << QStringLiteral("--cc") << name;
    if (!message.subject.isEmpty())
        args << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        args << QStringLiteral("--body") << message.body;
    for (const QString &path : message.attachments)
        args << QStringLiteral("--attach") << path;
    return args;
}

QString xdgEmailFailure(int exitCode)
{
    switch (exitCode) {
    case 0:
        return {};
    case 2:
        return QStringLiteral("An attachment could not be found.");
    case 3:
        return QStringLiteral("No mail program is set up on this desktop. Choose one in the "
                              "desktop's settings, or set up an SMTP account in Quick Mail.");
    case 4:
        return QStringLiteral("The desktop's mail program could not be started.");
    default:
        return QStringLiteral("The desktop's mail program refused the message (xdg-email "
                              "ended with code %1).")
            .arg(exitCode);
    }
}
