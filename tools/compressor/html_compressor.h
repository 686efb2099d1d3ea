#pragma once

#include <QByteArray>
#include <QString>

// Shrinks an HTML file byte for byte: quotes around attribute values that do
// not need them, doubled line breaks and blanks, long formatting tags, centred
// paragraphs and webbot comments, leaving text areas, preformatted blocks and
// scripts alone. The text is treated as 8-bit bytes and never converted.
//
// Every pass is one forward scan that compacts the buffer in place, so a large
// file costs a handful of linear sweeps and no memory beyond the file itself.
class THTMLCompressor
{
public:
    struct Options
    {
        bool SimpleTags = true;
        bool Center = true;
        bool InvCommas = true;
        bool Spaces = true;
        bool Returns = true;
        bool AllReturns = true;
        bool Webbots = true;
    };

    THTMLCompressor() = default;
    explicit THTMLCompressor(const Options &options) : m_options(options) {}

    const Options &options() const { return m_options; }
    void setOptions(const Options &options) { m_options = options; }

    // Reads the whole file; false (with errorString()) when it cannot be read.
    bool LoadFromFile(const QString &path);
    // Compresses the loaded text once; does nothing for an empty text or when
    // it already ran on this load.
    void Compress();
    // Writes the text atomically, so a failure leaves any existing file as it
    // was. False when nothing (or an empty source) was loaded, or on error.
    bool SaveToFile(const QString &path);

    // Replaces the loaded text, as LoadFromFile does, without a file.
    void setText(const QByteArray &text);
    const QByteArray &text() const { return m_text; }

    qsizetype inputLength() const { return m_inputLength; }
    // Zero until Compress has run.
    qsizetype outputLength() const { return m_outputLength; }
    bool isCompressed() const { return m_compressed; }
    QString errorString() const { return m_errorString; }

    // The engine itself: runs the enabled passes on text in place.
    static void compress(QByteArray &text, const Options &options);

    struct FileResult
    {
        enum Outcome
        {
            Compressed,
            SourceUnreadable,
            SourceEmpty,
            TargetUnwritable
        };
        Outcome outcome = Compressed;
        qsizetype before = 0;
        qsizetype after = 0;
        QString error;
    };
    // Load, compress and save in one go, as the dialog and the command line do.
    static FileResult compressFile(const QString &source, const QString &target,
                                   const Options &options);
    static FileResult compressFile(const QString &source, const QString &target);

private:
    Options m_options;
    QByteArray m_text;
    qsizetype m_inputLength = 0;
    qsizetype m_outputLength = 0;
    bool m_compressed = false;
    bool m_loaded = false;
    QString m_errorString;
};
