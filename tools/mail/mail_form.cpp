#include "tools/mail/mail_form.h"

#include "tools/mail/address_book_dialog.h"
#include "tools/mail/mail_account_dialog.h"
#include "tools/mail/mail_password.h"
#include "tools/mail/mail_settings.h"

#include "shell/maker.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QSplitter>
#include <QStandardPaths>
#include <QStyle>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString NamesHint = QStringLiteral("Type recipients' names, separated by semicolons");
const QString NoRecipients = QStringLiteral("There must be at least one name in the To or CC box.");

// A mail program started by xdg-email may keep it running for as long as the
// program stays open; after this long the message counts as handed over.
constexpr int MailProgramGraceMs = 15000;

QLineEdit *namesField(const QString &objectName, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setToolTip(NamesHint);
    QFont font = edit->font();
    font.setUnderline(true);
    edit->setFont(font);
    return edit;
}

QToolButton *addressBookButton(const QString &objectName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(QStringLiteral("..."));
    button->setToolTip(QStringLiteral("Address Book"));
    button->setAccessibleName(QStringLiteral("Address Book"));
    return button;
}

QAction *toolAction(QToolBar *bar, const QString &objectName, const QString &text,
                    const QString &hint, const QIcon &icon)
{
    QAction *action = bar->addAction(icon, text);
    action->setObjectName(objectName);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    bar->widgetForAction(action)->setObjectName(objectName + QStringLiteral("Button"));
    return action;
}

QIcon themed(const char *name, QStyle::StandardPixmap fallback, const QStyle *style)
{
    return QIcon::fromTheme(QLatin1String(name), style->standardIcon(fallback));
}

} // namespace

const QString TfrmMail::Caption = QStringLiteral("New Message - Quick Mail");

TfrmMail::TfrmMail(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(Caption);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const QStyle *st = style();
    m_send = toolAction(m_toolBar, QStringLiteral("btnSend"), tr("&Send"), tr("Send Mail"),
                        themed("mail-send", QStyle::SP_ArrowRight, st));
    m_send->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    m_attach = toolAction(m_toolBar, QStringLiteral("BtnAttach"), tr("&Attach"), tr("Attach Files"),
                          themed("mail-attachment", QStyle::SP_FileIcon, st));
    m_deleteAttach =
        toolAction(m_toolBar, QStringLiteral("btnDeleteAttach"), tr("&Delete"),
                   tr("Delete Attachment"), themed("edit-delete", QStyle::SP_TrashIcon, st));
    m_deleteAttach->setEnabled(false);
    m_checkNames =
        toolAction(m_toolBar, QStringLiteral("btnCheckNames"), tr("Check &Names"),
                   tr("Check Names"), themed("mail-mark-junk", QStyle::SP_DialogApplyButton, st));
    m_toolBar->addSeparator();
    m_account = toolAction(m_toolBar, QStringLiteral("btnAccount"), tr("A&ccount..."),
                           tr("Mail Account Settings"),
                           themed("preferences-system", QStyle::SP_FileDialogDetailedView, st));

    m_fields = new QWidget(this);
    m_to = namesField(QStringLiteral("txtRecipient"), m_fields);
    m_cc = namesField(QStringLiteral("txtCC"), m_fields);
    m_subject = new QLineEdit(m_fields);
    m_subject->setObjectName(QStringLiteral("txtSubject"));
    m_subject->setToolTip(QStringLiteral("Type the subject for this messge"));
    m_subject->setMaxLength(255);
    QToolButton *toBook = addressBookButton(QStringLiteral("btnRecip"), m_fields);
    QToolButton *ccBook = addressBookButton(QStringLiteral("btnCC"), m_fields);
    m_receipt = new QCheckBox(tr("&Delivery receipt requested"), m_fields);
    m_receipt->setObjectName(QStringLiteral("chkAcknowledge"));

    auto *grid = new QGridLayout(m_fields);
    grid->setContentsMargins(0, 0, 0, 0);
    const struct
    {
        QString text;
        QLineEdit *edit;
        QToolButton *book;
    } rows[] = {
        {tr("To:"), m_to, toBook}, {tr("Cc:"), m_cc, ccBook}, {tr("Subject:"), m_subject, nullptr}};
    int row = 0;
    for (const auto &r : rows) {
        auto *label = new QLabel(r.text, m_fields);
        label->setBuddy(r.edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(r.edit, row, 1, 1, r.book ? 1 : 2);
        if (r.book)
            grid->addWidget(r.book, row, 2);
        ++row;
    }
    grid->addWidget(m_receipt, row, 1, 1, 2);

    m_body = new QTextEdit(this);
    m_body->setObjectName(QStringLiteral("MessageText"));
    m_body->setAccessibleName(tr("Message"));
    // Pasted text arrives plain; font changes stay on screen, the mail is
    // sent as plain text.
    m_body->setAcceptRichText(false);
    m_body->setContextMenuPolicy(Qt::CustomContextMenu);
    m_body->setTabChangesFocus(true);

    m_attachments = new QListWidget(this);
    m_attachments->setObjectName(QStringLiteral("lvAttachments"));
    m_attachments->setAccessibleName(tr("Attachments"));
    m_attachments->setViewMode(QListView::ListMode);
    m_attachments->setFlow(QListView::LeftToRight);
    m_attachments->setWrapping(true);
    m_attachments->setSelectionMode(QAbstractItemView::ExtendedSelection);

    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_body);
    m_splitter->addWidget(m_attachments);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setSizes({300, 70});
    m_attachments->hide();

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(m_toolBar);
    layout->addWidget(m_fields);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_status);
    resize(600, 480);

    connect(m_send, &QAction::triggered, this, &TfrmMail::send);
    connect(m_attach, &QAction::triggered, this, &TfrmMail::attachFiles);
    connect(m_deleteAttach, &QAction::triggered, this, &TfrmMail::deleteAttachments);
    connect(m_checkNames, &QAction::triggered, this, &TfrmMail::checkNames);
    connect(m_account, &QAction::triggered, this, &TfrmMail::editAccount);
    connect(toBook, &QToolButton::clicked, this, &TfrmMail::openAddressBook);
    connect(ccBook, &QToolButton::clicked, this, &TfrmMail::openAddressBook);
    connect(m_attachments, &QListWidget::itemSelectionChanged, this, [this] {
        m_deleteAttach->setEnabled(!m_sending && !m_attachments->selectedItems().isEmpty());
    });
    connect(m_body, &QWidget::customContextMenuRequested, this, &TfrmMail::showBodyMenu);

    m_attachFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Not every home has a Documents folder; the dialog would offer its name
    // as a file to open.
    if (!QFileInfo(m_attachFolder).isDir())
        m_attachFolder = QDir::homePath();
    updateAccountState();
}

TfrmMail::~TfrmMail()
{
    if (m_worker) {
        m_cancel->store(true);
        m_worker->wait();
        delete m_worker;
    }
}

void TfrmMail::execute(QWidget *parent)
{
    TfrmMail form(parent);
    form.exec();
}

TfrmMail *TfrmMail::showComments(QWidget *parent)
{
    auto *form = new TfrmMail(parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setRecipients(QString::fromLatin1(Maker::FeedbackEmail));
    form->show();
    return form;
}

void TfrmMail::setRecipients(const QString &to)
{
    m_to->setText(to);
}

void TfrmMail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_to->setFocus();
    }
}

void TfrmMail::reject()
{
    // Closing while the message is on its way only cancels the sending; the
    // window stays with the message so nothing is lost.
    if (m_sending) {
        if (m_cancel)
            m_cancel->store(true);
        return;
    }
    QDialog::reject();
}

void TfrmMail::closeEvent(QCloseEvent *event)
{
    if (m_sending) {
        reject();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmMail::setSending(bool sending, const QString &status)
{
    m_sending = sending;
    m_fields->setEnabled(!sending);
    m_splitter->setEnabled(!sending);
    for (QAction *action : {m_send, m_attach, m_checkNames, m_account})
        action->setEnabled(!sending);
    m_deleteAttach->setEnabled(!sending && !m_attachments->selectedItems().isEmpty());
    if (sending)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
    m_status->setText(status);
}

void TfrmMail::send()
{
    if (m_sending)
        return;
    MailMessage message;
    message.to = splitNames(m_to->text());
    message.cc = splitNames(m_cc->text());
    if (message.to.isEmpty() && message.cc.isEmpty()) {
        QMessageBox::critical(this, Caption, NoRecipients);
        return;
    }
    message.subject = m_subject->text();
    message.body = m_body->toPlainText();
    for (int i = 0; i < m_attachments->count(); ++i)
        message.attachments << m_attachments->item(i)->data(Qt::UserRole).toString();
    message.receiptRequested = m_receipt->isEnabled() && m_receipt->isChecked();

    const QString problem = checkMailMessage(message);
    if (!problem.isEmpty()) {
        QMessageBox::critical(this, Caption, problem);
        return;
    }
    const SmtpAccount account = MailSettings::loadAccount();
    if (account.isSet())
        sendThroughServer(message, account);
    else
        sendWithMailProgram(message);
}

bool TfrmMail::askPassword(const SmtpAccount &account, QString *password, bool *fromKeyring)
{
    *fromKeyring = false;
    password->clear();
    if (account.user.isEmpty())
        return true;
    const QString key = MailSettings::keyringKey(account);
    // The keyring may take a while (it can ask the user to unlock it); the
    // window takes no input meanwhile.
    setSending(true, tr("Asking the keyring for the password..."));
    const MailPassword::Answer answer = MailPassword::read(key);
    setSending(false);
    if (answer.state == MailPassword::State::Found) {
        *password = answer.password;
        *fromKeyring = true;
        return true;
    }
    bool ok = false;
    const QString typed =
        QInputDialog::getText(this, tr("Mail Server Password"),
                              tr("Password for %1 on %2:").arg(account.user, account.server),
                              QLineEdit::Password, QString(), &ok);
    if (!ok)
        return false;
    *password = typed;
    if (answer.state == MailPassword::State::NotFound)
        *fromKeyring = MailPassword::store(key, typed);
    return true;
}

void TfrmMail::sendThroughServer(const MailMessage &message, const SmtpAccount &account)
{
    QString password;
    bool fromKeyring = false;
    if (!askPassword(account, &password, &fromKeyring))
        return;
    setSending(true, tr("Sending to %1...").arg(account.server));
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<SmtpResult>();
    m_worker = QThread::create([result, account, password, message, cancel = m_cancel] {
        *result = ::sendOverSmtp(account, password, message, cancel.get());
    });
    password.fill(QLatin1Char('\0'));
    connect(m_worker, &QThread::finished, this, [this, result, account, fromKeyring, message] {
        m_worker->deleteLater();
        m_worker = nullptr;
        if (result->status == SmtpResult::Status::LoginFailed && fromKeyring)
            MailPassword::forget(MailSettings::keyringKey(account));
        if (result->status == SmtpResult::Status::Cancelled) {
            setSending(false);
            m_status->setText(result->message);
            return;
        }
        finishSending(result->ok(), result->message, message);
    });
    m_worker->start();
}

void TfrmMail::sendWithMailProgram(const MailMessage &message)
{
    setSending(true, tr("Handing the message to the desktop's mail program..."));
    // Not owned by the window: the mail program may stay open longer.
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    auto handled = std::make_shared<bool>(false);
    QPointer<TfrmMail> self(this);
    auto conclude = [self, handled, message](bool sent, const QString &failure) {
        if (*handled)
            return;
        *handled = true;
        if (self)
            self->finishSending(sent, failure, message);
    };
    connect(process, &QProcess::finished, process,
            [process, conclude](int code, QProcess::ExitStatus status) {
                process->deleteLater();
                conclude(status == QProcess::NormalExit && code == 0,
                         status == QProcess::NormalExit
                             ? xdgEmailFailure(code)
                             : QStringLiteral("The desktop's mail program stopped unexpectedly."));
            });
    connect(process, &QProcess::errorOccurred, process,
            [process, conclude](QProcess::ProcessError error) {
                if (error != QProcess::FailedToStart)
                    return;
                process->deleteLater();
                conclude(false, QStringLiteral("xdg-email, which hands mail to the desktop's mail "
                                               "program, could not be started. Install xdg-utils "
                                               "or set up an SMTP account (Account...)."));
            });
    QTimer::singleShot(MailProgramGraceMs, this, [conclude] { conclude(true, {}); });
    process->start(QStringLiteral("xdg-email"), xdgEmailArguments(message));
}

void TfrmMail::finishSending(bool sent, const QString &failure, const MailMessage &message)
{
    setSending(false);
    if (sent) {
        MailSettings::rememberAddresses(message.to + message.cc);
        accept();
        return;
    }
    m_status->setText(tr("The message was not sent."));
    QMessageBox::critical(this, Caption, tr("The message was not sent.\n\n%1").arg(failure));
}

void TfrmMail::attachFiles()
{
    QFileDialog dialog(this, tr("Attach Files"), m_attachFolder, tr("All Files (*)"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QStringList present;
    for (int i = 0; i < m_attachments->count(); ++i)
        present << m_attachments->item(i)->data(Qt::UserRole).toString();
    const QFileIconProvider icons;
    for (const QString &path : dialog.selectedFiles()) {
        const QFileInfo file(path);
        m_attachFolder = file.absolutePath();
        if (present.contains(file.absoluteFilePath()))
            continue;
        auto *item = new QListWidgetItem(icons.icon(file), file.fileName(), m_attachments);
        item->setData(Qt::UserRole, file.absoluteFilePath());
        item->setToolTip(file.absoluteFilePath());
        present << file.absoluteFilePath();
    }
    updateAttachmentList();
}

void TfrmMail::deleteAttachments()
{
    qDeleteAll(m_attachments->selectedItems());
    updateAttachmentList();
}

void TfrmMail::updateAttachmentList()
{
    m_attachments->setVisible(m_attachments->count() > 0);
    m_deleteAttach->setEnabled(!m_sending && !m_attachments->selectedItems().isEmpty());
}

void TfrmMail::checkNames()
{
    QStringList dropped;
    for (QLineEdit *field : {m_to, m_cc}) {
        if (field->text().isEmpty())
            continue;
        QStringList kept;
        for (const QString &name : splitNames(field->text())) {
            if (parseMailAddress(name))
                kept << name;
            else
                dropped << name;
        }
        field->setText(joinNames(kept));
    }
    m_status->setText(dropped.isEmpty()
                          ? tr("All names are valid e-mail addresses.")
                          : tr("Removed, not e-mail addresses: %1").arg(dropped.join(", ")));
}

void TfrmMail::openAddressBook()
{
    TAddressBookDialog book(MailSettings::usedAddresses(), splitNames(m_to->text()),
                            splitNames(m_cc->text()), this);
    if (book.exec() != QDialog::Accepted)
        return;
    m_to->setText(joinNames(book.to()));
    m_cc->setText(joinNames(book.cc()));
}

void TfrmMail::editAccount()
{
    if (TMailAccountDialog::edit(this))
        updateAccountState();
}

void TfrmMail::updateAccountState()
{
    const SmtpAccount account = MailSettings::loadAccount();
    m_receipt->setEnabled(account.isSet());
    m_receipt->setToolTip(account.isSet() ? QString()
                                          : tr("A receipt can be asked for only when sending "
                                               "through a mail server (Account...)."));
    m_status->setText(account.isSet()
                          ? tr("Sends through %1 as %2.").arg(account.server, account.from)
                          : tr("Sends through the desktop's mail program."));
}

void TfrmMail::showBodyMenu(const QPoint &pos)
{
    const bool selected = m_body->textCursor().hasSelection();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopupMenu1"));
    menu.addAction(tr("Cu&t"), m_body, &QTextEdit::cut)->setEnabled(selected);
    menu.addAction(tr("&Copy"), m_body, &QTextEdit::copy)->setEnabled(selected);
    menu.addAction(tr("&Paste"), m_body, &QTextEdit::paste)
        ->setEnabled(!QApplication::clipboard()->text().isEmpty());
    menu.addSeparator();
    menu.addAction(tr("&Font..."), this, &TfrmMail::chooseBodyFont)->setEnabled(selected);
    menu.exec(m_body->viewport()->mapToGlobal(pos));
}

void TfrmMail::chooseBodyFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, m_body->currentCharFormat().font(), this);
    if (!ok)
        return;
    QTextCharFormat format;
    format.setFont(font);
    m_body->mergeCurrentCharFormat(format);
}
