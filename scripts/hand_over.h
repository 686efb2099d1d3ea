#pragma once

#include <QObject>
#include <QString>

// One of the frame's hand-over memos: dialogs hand a finished text to the
// active document by setting it here. The text is held as it was handed: a
// text widget would turn no-break spaces into blanks and line separators
// into line breaks on the way out.
class HandOverMemo : public QObject
{
    Q_OBJECT
public:
    explicit HandOverMemo(const QString &name, QObject *parent = nullptr);

    // The text last handed over.
    QString text() const { return m_text; }
    // Hands text over; the same text twice is handed over twice.
    void setText(const QString &text);

Q_SIGNALS:
    void handedOver(const QString &text);

private:
    QString m_text;
};
