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

// True when the bytes are valid UTF-8 (plain ASCII included).
bool isValidUtf8(const QByteArray &bytes);

// Encodes inserted text for a document: UTF-8 documents take it as UTF-8,
// 8-bit documents as Latin-1 with other characters as numeric references.
QByteArray encodeForDocument(const QString &text, bool utf8Document);

// The fixed texts, with CR LF line breaks.
QString creditLink();
QString defaultPage();

// Reads a whole file; throws FileError with a readable reason.
QByteArray readFile(const QString &path);
// Replaces the file atomically; throws FileError and leaves the old file whole.
void writeFileAtomic(const QString &path, const QByteArray &bytes);

// A fixed text from the compiled-in resources, line breaks made CR LF.
QString resourceText(const QString &resourcePath);

} // namespace DocumentText
