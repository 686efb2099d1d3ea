#pragma once

#include <QString>

#include <stdexcept>

// Errors that reach the application-wide error dialog. The type name is shown
// as "Error Type: " so the user (and a bug report) can tell failures apart.
class PagelornError : public std::runtime_error
{
public:
    explicit PagelornError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }
    virtual const char *typeName() const { return "EPagelornError"; }

private:
    QString m_message;
};

class FileError : public PagelornError
{
public:
    using PagelornError::PagelornError;
    FileError(const QString &message, const QString &reason)
        : PagelornError(message), m_reason(reason)
    {
    }
    const char *typeName() const override { return "EFileError"; }
    // The system's reason alone ("No space left on device"), for callers that
    // name the file themselves.
    QString reason() const { return m_reason.isEmpty() ? message() : m_reason; }

private:
    QString m_reason;
};
