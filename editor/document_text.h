#pragma once

#include <QByteArray>
#include <QString>

// Byte-level rules for document text. Documents are 8-bit: the bytes of a file
// are kept exactly as read, whatever their encoding, NULs or line endings.
namespace DocumentText {

enum class Eol { CrLf, Lf, Cr };

// The convention of the first line break in the text; CR LF when there is none.
Eol detectEol(const QByteArray &bytes);
QByteArray eolBytes(Eol eol);

// Texts the program inserts are written with CR LF; a document keeps its own
// convention, so inserted text is converted to it.
QByteArray convertEol(const QByteArray &crlfText, Eol eol);
// Makes every line break of text (CR LF, LF or CR alone) a CR LF.
QString crlfLines(const QString &text);

// True when the bytes are valid UTF-8 (plain ASCII included).
bool isValidUtf8(const QByteArray &bytes);

// Encodes inserted text for a document: UTF-8 documents take it as UTF-8,
// 8-bit documents as Latin-1 with other characters as numeric references.
// With asciiOnly (a page declaring an 8-bit set other than Latin-1) every
// character past ASCII becomes a reference.
QByteArray encodeForDocument(const QString &text, bool utf8Document, bool asciiOnly = false);

// The character set a page declares in a <meta> tag ("charset=" or the
// http-equiv content type), lower-case; empty when it declares none.
QByteArray declaredCharset(const QByteArray &bytes);
// True for the names of Latin-1 and its supersets the editor shows as such.
bool isLatin1Charset(const QByteArray &charset);

// What a document's bytes say of how to show them, found in one look at all
// of them (a large file is looked at away from the window's thread).
struct Survey
{
    QByteArray charset; // as the page declares it
    bool utf8 = false;
    Eol eol = Eol::CrLf;
    qsizetype longestLine = 0; // in bytes, between line breaks of eol
};
// A page's own declaration decides the encoding; without one, text that is
// valid UTF-8 (plain ASCII included) is taken as UTF-8, anything else as 8-bit.
Survey survey(const QByteArray &bytes);
// The length of the longest line of bytes split at eol.
qsizetype longestLine(const QByteArray &bytes, char eol);

// The fixed texts, with CR LF line breaks.
QString creditLink();
QString defaultPage();

// Reads a whole regular file; anything else (folder, device, pipe) is refused
// at once. Throws FileError with the system's reason.
QByteArray readFile(const QString &path);
// Replaces the file, keeping its mode, owner and group, and through a link
// the file it points at. Normally a new file renamed over the old one; where
// that cannot keep the file's identity (other hard links, a folder closed to
// us, an owner we cannot give) the file is written in place after a safety
// copy. Throws FileError with the system's reason; the old text survives.
void writeFileAtomic(const QString &path, const QByteArray &bytes);

// What identifies a file's content on disk, to notice changes by others.
struct FileStamp
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    static FileStamp of(const QString &path);
    bool operator==(const FileStamp &) const = default;
};

// A fixed text from the compiled-in resources, line breaks made CR LF.
QString resourceText(const QString &resourcePath);

} // namespace DocumentText
