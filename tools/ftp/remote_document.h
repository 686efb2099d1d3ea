#pragma once

#include "tools/ftp/remote_edit.h"

#include <QObject>

class FtpSession;
class TEditForm;

// Ties a document window to the page on the server it was opened from: every
// save of the window's local copy is stored back to the server, asking first
// when the page changed there since it was opened.
class RemoteDocument : public QObject
{
    Q_OBJECT

public:
    // acceptedKey: the fingerprint of a host key the user accepted once for
    // this server; known_hosts decides about every other.
    RemoteDocument(TEditForm *doc, const FtpSettings &settings, const QString &dir,
                   const QString &name, const RemoteEdit::Stamp &stamp, const QString &acceptedKey);
    ~RemoteDocument() override;

    QString address() const { return m_address; }
    QString localCopy() const;

Q_SIGNALS:
    // After each attempt to store a save on the server.
    void storeFinished(const RemoteEdit::Result &result);

private:
    void store(bool force);
    void stored(const RemoteEdit::Result &result);

    TEditForm *m_doc;
    FtpSettings m_settings;
    QString m_dir;
    QString m_name;
    QString m_address;
    RemoteEdit::Stamp m_stamp;
    FtpSession *m_session;
};
