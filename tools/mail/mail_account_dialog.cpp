#include "tools/mail/mail_account_dialog.h"

#include "tools/mail/mail_settings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QVBoxLayout>

TMailAccountDialog::TMailAccountDialog(const SmtpAccount &account, QWidget *parent)
    : QDialog(parent), m_timeoutSeconds(account.timeoutSeconds)
{
    setWindowTitle(tr("Mail Account"));

    m_server = new QLineEdit(account.server, this);
    m_server->setObjectName(QStringLiteral("Server"));
    m_server->setPlaceholderText(tr("smtp.example.org"));
    m_port = new QSpinBox(this);
    m_port->setObjectName(QStringLiteral("Port"));
    m_port->setRange(1, 65535);
    m_port->setValue(account.port);
    m_security = new QComboBox(this);
    m_security->setObjectName(QStringLiteral("Security"));
    m_security->addItems({tr("None"), tr("STARTTLS"), tr("SSL/TLS")});
    m_security->setCurrentIndex(int(account.security));
    m_user = new QLineEdit(account.user, this);
    m_user->setObjectName(QStringLiteral("User"));
    m_from = new QLineEdit(account.from, this);
    m_from->setObjectName(QStringLiteral("From"));
    m_from->setPlaceholderText(tr("Your Name <you@example.org>"));

    // Moving between the kinds of security moves the port along, unless the
    // user chose a port of their own.
    connect(m_security, &QComboBox::currentIndexChanged, this, [this](int index) {
        static_assert(int(SmtpAccount::Security::Tls) == 2);
        for (int kind = 0; kind <= 2; ++kind)
            if (m_port->value() == SmtpAccount::defaultPort(SmtpAccount::Security(kind)))
                m_port->setValue(SmtpAccount::defaultPort(SmtpAccount::Security(index)));
    });

    auto *form = new QFormLayout;
    form->addRow(tr("&Server:"), m_server);
    form->addRow(tr("&Port:"), m_port);
    form->addRow(tr("S&ecurity:"), m_security);
    form->addRow(tr("&User name:"), m_user);
    form->addRow(tr("&Your address:"), m_from);

    auto *note = new QLabel(tr("With no server, mail is handed to the desktop's mail program. "
                               "The password is kept in the desktop's keyring, or asked for "
                               "each time when there is none."),
                            this);
    note->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    resize(440, sizeHint().height());
}

SmtpAccount TMailAccountDialog::account() const
{
    SmtpAccount a;
    a.server = m_server->text().trimmed();
    a.port = quint16(m_port->value());
    a.security = SmtpAccount::Security(m_security->currentIndex());
    a.user = m_user->text().trimmed();
    a.from = m_from->text().trimmed();
    a.timeoutSeconds = m_timeoutSeconds;
    return a;
}

void TMailAccountDialog::accept()
{
    const SmtpAccount a = account();
    const QString problem = a.isSet() ? a.problem() : QString();
    if (!problem.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), problem);
        return;
    }
    QDialog::accept();
}

bool TMailAccountDialog::edit(QWidget *parent)
{
    TMailAccountDialog dialog(MailSettings::loadAccount(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    MailSettings::saveAccount(dialog.account());
    return true;
}
