#include "editor/side_panel/side_files.h"

#include "editor/document_text.h"
#include "shell/errors.h"

#include <QFile>
#include <QFileInfo>

namespace SideFiles {

QString loadOrCreate(const QString &path)
{
    if (!QFileInfo::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            throw FileError(QStringLiteral("Cannot create \"%1\". %2").arg(path, f.errorString()));
        return {};
    }
    const QByteArray bytes = DocumentText::readFile(path);
    return DocumentText::isValidUtf8(bytes) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

void save(const QString &path, const QString &text)
{
    DocumentText::writeFileAtomic(path, text.toUtf8());
}

QString linesToFile(const QString &memoText)
{
    if (memoText.isEmpty())
        return {};
    QString out = memoText;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return out + QLatin1String("\r\n");
}

QString fileToLines(const QString &fileText)
{
    QString out = fileText;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

} // namespace SideFiles
