#include "tools/ftp/remote_document.h"

#include "editor/edit_form.h"
#include "tools/ftp/ftp_session.h"

#include <QMessageBox>

RemoteDocument::RemoteDocument(TEditForm *doc, const FtpSettings &settings, const QString &dir,
                               const QString &name, const RemoteEdit::Stamp &stamp,
                               const QString &acceptedKey)
    : QObject(doc), m_doc(doc), m_settings(settings), m_dir(dir), m_name(name),
      m_address(RemoteEdit::address(settings, dir, name)), m_stamp(stamp),
      m_session(new FtpSession(this))
{
    m_settings.remoteDir.clear();
    m_session->setListOnConnect(false);
    m_session->setHostKeyHandler([acceptedKey](const SshHostKeys::Question &question) {
        return !acceptedKey.isEmpty() && question.fingerprint == acceptedKey
                   ? SshHostKeys::Verdict::AcceptOnce
                   : SshHostKeys::Verdict::Reject;
    });
    doc->setCaption(m_address);
    connect(doc, &TEditForm::saved, this, [this] { store(false); });
}

RemoteDocument::~RemoteDocument() = default;

QString RemoteDocument::localCopy() const
{
    return m_doc->fileName();
}

void RemoteDocument::store(bool force)
{
    // The window wrote its local copy already; a lost connection costs
    // nothing typed.
    if (!m_session->isConnected() && !m_session->isBusy())
        m_session->connectToHost(m_settings);
    m_doc->setCaption(m_address);
    const QString local = localCopy();
    const QString dir = m_dir;
    const QString name = m_name;
    const RemoteEdit::Stamp opened = m_stamp;
    m_session->run<RemoteEdit::Result>(
        [=](FtpClient &client) {
            if (!client.isOpen())
                return RemoteEdit::Result{
                    RemoteEdit::Outcome::Failed, {}, QStringLiteral("No connection to host."), {}};
            return RemoteEdit::store(client, local, dir, name, opened, force);
        },
        [this](RemoteEdit::Result result) { stored(result); });
}

void RemoteDocument::stored(const RemoteEdit::Result &result)
{
    switch (result.outcome) {
    case RemoteEdit::Outcome::Stored:
        m_stamp = result.stamp;
        break;
    case RemoteEdit::Outcome::ChangedOnServer: {
        Q_EMIT storeFinished(result);
        const auto answer = QMessageBox::warning(
            m_doc, tr("Save to Server"),
            tr("%1\nwas changed on the server since it was opened here.\n\nOverwrite it with "
               "the text of this window?\n\nYour text is saved in %2.")
                .arg(m_address, localCopy()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes)
            store(true);
        return;
    }
    case RemoteEdit::Outcome::Failed:
        // Ask for a fresh connection at the next save.
        m_session->disconnectFromHost();
        QMessageBox::warning(m_doc, tr("Save to Server"),
                             tr("Could not save %1 on the server (%2).\n\nYour text is saved in "
                                "%3; save again to retry.")
                                 .arg(m_address, result.error, localCopy()));
        break;
    }
    Q_EMIT storeFinished(result);
}
