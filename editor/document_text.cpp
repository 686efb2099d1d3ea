#include "editor/document_text.h"

#include "shell/errors.h"
#include "shell/maker.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace DocumentText {

Eol detectEol(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (bytes[i] == '\n')
            return Eol::Lf;
        if (bytes[i] == '\r')
            return (i + 1 < n && bytes[i + 1] == '\n') ? Eol::CrLf : Eol::Cr;
    }
    return Eol::CrLf;
}

QByteArray eolBytes(Eol eol)
{
    switch (eol) {
    case Eol::Lf:
        return QByteArrayLiteral("\n");
    case Eol::Cr:
        return QByteArrayLiteral("\r");
    case Eol::CrLf:
        break;
    }
    return QByteArrayLiteral("\r\n");
}

QByteArray convertEol(const QByteArray &crlfText, Eol eol)
{
    if (eol == Eol::CrLf)
        return crlfText;
    QByteArray out = crlfText;
    out.replace("\r\n", eolBytes(eol));
    return out;
}

bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

QByteArray encodeForDocument(const QString &text, bool utf8Document)
{
    if (utf8Document)
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t cp = text.at(i).isHighSurrogate() && i + 1 < text.size()
                                ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                : text.at(i).unicode();
        if (cp > 0xFFFF)
            ++i;
        if (cp < 0x100)
            out.append(char(cp));
        else
            out.append("&#" + QByteArray::number(uint(cp)) + ';');
    }
    return out;
}

QString resourceText(const QString &resourcePath)
{
    QFile f(resourcePath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace('\n', QLatin1String("\r\n"));
    return text;
}

QString creditLink()
{
    QString text = resourceText(QStringLiteral(":/editor/credit_link.txt"));
    text.replace(QLatin1String("{homepage}"), QLatin1String(Maker::HomePage));
    return text;
}

QString defaultPage()
{
    QString text = resourceText(QStringLiteral(":/editor/default_page.txt"));
    text.replace(QLatin1String("{credit}\r\n"), creditLink());
    // The page is shown as its lines; no empty line after "</HTML>".
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text;
}

QByteArray readFile(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw FileError(QStringLiteral("\"%1\" is a folder, not a file.").arg(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString()));
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, f.errorString()));
    return bytes;
}

void writeFileAtomic(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, f.errorString()));
    if (f.write(bytes) != bytes.size()) {
        const QString reason = f.errorString();
        f.cancelWriting();
        throw FileError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, reason));
    }
    if (!f.commit())
        throw FileError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, f.errorString()));
}

} // namespace DocumentText
