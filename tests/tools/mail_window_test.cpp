// Quick Mail driven as a user does: opened from the menus, filled, sent to a
// real local SMTP server or to a stand-in for xdg-email, and failing.
#include "dialog_helpers.h"
#include "file_helpers.h"
#include "frame_fixture.h"
#include "gui_test_main.h"
#include "smtp_test_server.h"

#include "shell/frame_form.h"
#include "tools/mail/address_book_dialog.h"
#include "tools/mail/mail_account_dialog.h"
#include "tools/mail/mail_form.h"
#include "tools/mail/mail_settings.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDirIterator>
#include <QFontDialog>
#include <QInputDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>

using namespace pagelorn_test;

namespace {

QLineEdit *field(TfrmMail *form, const char *name)
{
    return child<QLineEdit>(form, name);
}

// Presses a tool button of the window's toolbar.
void press(TfrmMail *form, const char *action)
{
    auto *button = child<QToolButton>(form, (QByteArray(action) + "Button").constData());
    QVERIFY(button);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// Presses Send and returns the text of the error box it leads to.
QString sendExpectingError(TfrmMail *form)
{
    QString text;
    answerMessageBox(QMessageBox::Ok, &text);
    press(form, "btnSend");
    (void)QTest::qWaitFor([&] { return !text.isEmpty(); }, 30000);
    return text;
}

void attach(TfrmMail *form, const QString &path)
{
    answerFileDialog(path);
    press(form, "BtnAttach");
}

QStringList attachmentNames(TfrmMail *form)
{
    QStringList names;
    auto *list = child<QListWidget>(form, "lvAttachments");
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// Opens the body's pop-up menu as a right click does and runs action on it.
bool withBodyMenu(QTextEdit *body, const std::function<void(QMenu *)> &action)
{
    bool ran = false;
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, &ran, action] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        timer->stop();
        timer->deleteLater();
        ran = true;
        action(menu);
        if (menu->isVisible())
            menu->close();
    });
    timer->start();
    const QPoint at(5, 5);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, body->viewport()->mapToGlobal(at));
    QApplication::sendEvent(body->viewport(), &event);
    if (!ran) {
        timer->stop();
        timer->deleteLater();
    }
    return ran;
}

QMap<QString, bool> enabledEntries(QMenu *menu)
{
    QMap<QString, bool> entries;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            entries[a->text()] = a->isEnabled();
    return entries;
}

QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

} // namespace

class MailWindowTest : public QObject, private FrameFixture
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Runs action on the modal window opened by the document's "Quick Email...".
    void withQuickMail(const std::function<void(TfrmMail *)> &action)
    {
        QVERIFY(openFromMenu<TfrmMail>(m_doc, QStringLiteral("QuickEmail"), action));
    }

    void useServer(const SmtpTestServer &server)
    {
        MailSettings::saveAccount(server.account());
        setSmtpTrustedCaFileForTesting(server.caFile());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A stand-in for xdg-email first on PATH records its arguments, NUL
        // separated, and ends with the code the test asks for.
        QVERIFY(QDir().mkpath(path("bin")));
        writeFile(path("bin/xdg-email"),
                  "#!/bin/sh\n"
                  "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$0.args\"\n"
                  "exit $(cat \"$0.exit\" 2>/dev/null || echo 0)\n");
        QFile::setPermissions(path("bin/xdg-email"), QFile::ReadOwner | QFile::ExeOwner);
        qputenv("PATH", path("bin").toLocal8Bit() + ':' + qgetenv("PATH"));

        openFrame();
        QVERIFY(m_doc);
    }
    void cleanupTestCase()
    {
        setSmtpTrustedCaFileForTesting({});
        closeFrame();
    }
    void init() { MailSettings::saveAccount(SmtpAccount()); }

    void commentsOpensNonModalWithTheFeedbackAddress()
    {
        QAction *comments = m_doc->menuAction(QStringLiteral("HelpComments"));
        QVERIFY(comments && comments->isEnabled());
        comments->trigger();
        TfrmMail *form = nullptr;
        QTRY_VERIFY((form = m_frame->findChild<TfrmMail *>()) && form->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("New Message - Quick Mail"));
        QVERIFY(!form->isModal());
        QVERIFY(form->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(field(form, "txtRecipient")->text(), QStringLiteral("feedback@pagelorn.org"));
        QCOMPARE(field(form, "txtRecipient")->toolTip(),
                 QStringLiteral("Type recipients' names, separated by semicolons"));
        QVERIFY(field(form, "txtRecipient")->font().underline());
        QVERIFY(field(form, "txtSubject")->text().isEmpty());
        QVERIFY(!child<QListWidget>(form, "lvAttachments")->isVisible());
        QVERIFY(!child<QCheckBox>(form, "chkAcknowledge")->isEnabled());
        QPointer<TfrmMail> guard(form);
        form->close();
        QTRY_VERIFY(!guard); // frees itself
    }

    void sendsThroughTheDesktopMailProgram()
    {
        const QString recorded = path("bin/xdg-email.args");
        writeFile(path("page one.htm"), "<p>one</p>");
        withQuickMail([&](TfrmMail *form) {
            QVERIFY(form->isModal());
            QTRY_COMPARE(form->focusWidget(), field(form, "txtRecipient"));
            field(form, "txtRecipient")->setText(" ann@example.org ;; Bob <bob@example.org>; ");
            field(form, "txtSubject")->setText(QStringLiteral("Über the page"));
            child<QTextEdit>(form, "MessageText")->setPlainText("Line 1\nLine 2");
            attach(form, path("page one.htm"));
            QCOMPARE(attachmentNames(form), QStringList{"page one.htm"});

            // The mail program fails first: the window stays with the message.
            writeFile(path("bin/xdg-email.exit"), "3");
            const QString error = sendExpectingError(form);
            QVERIFY2(error.contains(QStringLiteral("No mail program")), qPrintable(error));
            QVERIFY(form->isVisible());
            QCOMPARE(field(form, "txtSubject")->text(), QStringLiteral("Über the page"));

            QFile::remove(path("bin/xdg-email.exit"));
            QFile::remove(recorded);
            press(form, "btnSend");
            QTRY_VERIFY(!form->isVisible());
        });
        QCOMPARE(readFile(recorded).split('\0'),
                 QByteArrayList({"--utf8", "--to", "ann@example.org", "--to",
                                 "Bob <bob@example.org>", "--subject", "Über the page", "--body",
                                 "Line 1\nLine 2", "--attach", path("page one.htm").toUtf8(), ""}));
        QCOMPARE(MailSettings::usedAddresses(),
                 QStringList({"ann@example.org", "Bob <bob@example.org>"}));
    }

    void refusesWhatCannotBeSentAndKeepsIt()
    {
        writeFile(path("gone.gif"), "GIF89a");
        withQuickMail([&](TfrmMail *form) {
            QCOMPARE(sendExpectingError(form),
                     QStringLiteral("There must be at least one name in the To or CC box."));

            // Only Cc is enough to get past that check.
            field(form, "txtCC")->setText(QStringLiteral("carl@example.org"));
            field(form, "txtSubject")->setText(QStringLiteral("Hi\r\nBcc: eve@example.org"));
            QString error = sendExpectingError(form);
            QVERIFY2(error.contains(QStringLiteral("single line")), qPrintable(error));

            field(form, "txtSubject")->setText(QStringLiteral("Hi"));
            field(form, "txtCC")->setText(QStringLiteral("carl@example.org\nBcc: eve@example.org"));
            error = sendExpectingError(form);
            QVERIFY2(error.contains(QStringLiteral("line break")), qPrintable(error));

            field(form, "txtCC")->setText(QStringLiteral("carl@example.org"));
            attach(form, path("gone.gif"));
            QVERIFY(QFile::remove(path("gone.gif")));
            error = sendExpectingError(form);
            QVERIFY2(error.contains(path("gone.gif")), qPrintable(error));
            QVERIFY(form->isVisible());
            QCOMPARE(attachmentNames(form), QStringList{"gone.gif"});

            // Deleting the attachment hides the emptied list again.
            auto *list = child<QListWidget>(form, "lvAttachments");
            QVERIFY(list->isVisible());
            list->item(0)->setSelected(true);
            press(form, "btnDeleteAttach");
            QVERIFY(attachmentNames(form).isEmpty());
            QVERIFY(!list->isVisible());
            QVERIFY(!form->findChild<QAction *>(QStringLiteral("btnDeleteAttach"))->isEnabled());
        });
    }

    void checkNamesDropsWhatIsNoAddress()
    {
        withQuickMail([&](TfrmMail *form) {
            field(form, "txtRecipient")->setText("ann@example.org; not an address ;;");
            field(form, "txtCC")->setText("bob@; Carl <carl@example.org>");
            press(form, "btnCheckNames");
            QCOMPARE(field(form, "txtRecipient")->text(), QStringLiteral("ann@example.org"));
            QCOMPARE(field(form, "txtCC")->text(), QStringLiteral("Carl <carl@example.org>"));
        });
    }

    void smtpFailureKeepsTheMessageAndARetryAttachesOnce()
    {
        SmtpTestServer refusing({.refuse = true});
        SmtpTestServer good;
        QString error;
        QVERIFY2(refusing.start(&error), qPrintable(error));
        QVERIFY2(good.start(&error), qPrintable(error));
        writeFile(path("logo.gif"), "GIF89a-logo");
        useServer(refusing);
        withQuickMail([&](TfrmMail *form) {
            field(form, "txtRecipient")->setText("ann@example.org");
            field(form, "txtSubject")->setText("Retry");
            attach(form, path("logo.gif"));
            const QString text = sendExpectingError(form);
            QVERIFY2(text.contains(QStringLiteral("refused the message")) &&
                         text.contains(QStringLiteral("550")),
                     qPrintable(text));
            QVERIFY(form->isVisible());
            QCOMPARE(field(form, "txtRecipient")->text(), QStringLiteral("ann@example.org"));

            useServer(good);
            press(form, "btnSend");
            QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 30000);
        });
        QVERIFY(refusing.received().isEmpty());
        const QList<QJsonObject> received = good.received();
        QCOMPARE(received.size(), 1);
        const QJsonArray attachments = received[0]["attachments"].toArray();
        QCOMPARE(attachments.size(), 1);
        QCOMPARE(attachments[0]["filename"].toString(), QStringLiteral("logo.gif"));
    }

    // The whole way: account set up in its dialog, window opened from the
    // menu, filled, sent over STARTTLS with a password asked for (no keyring
    // answers in the tests), and read back from the server.
    void sendsOverStartTlsFromTheMenu()
    {
        SmtpTestServer server({.startTls = true, .login = true});
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        setSmtpTrustedCaFileForTesting(server.caFile());
        writeFile(path("report.pdf"), QByteArray("%PDF-1.4\0\xff", 10));

        withQuickMail([&](TfrmMail *form) {
            onNextModal<TMailAccountDialog>([&](TMailAccountDialog *dlg) {
                child<QLineEdit>(dlg, "Server")->setText(QStringLiteral("127.0.0.1"));
                child<QComboBox>(dlg, "Security")->setCurrentIndex(1);
                child<QSpinBox>(dlg, "Port")->setValue(server.port());
                child<QLineEdit>(dlg, "User")->setText(QLatin1String(SmtpTestServer::kUser));
                child<QLineEdit>(dlg, "From")->setText(QStringLiteral("Me <me@pagelorn.test>"));
                dlg->accept();
            });
            press(form, "btnAccount");
            QTRY_VERIFY(child<QCheckBox>(form, "chkAcknowledge")->isEnabled());

            field(form, "txtRecipient")->setText("ann@example.org;bob@example.org");
            field(form, "txtCC")->setText("carl@example.org");
            field(form, "txtSubject")->setText(QStringLiteral("Site report"));
            child<QTextEdit>(form, "MessageText")->setPlainText("Hello,\nthe report.\n");
            attach(form, path("report.pdf"));
            child<QCheckBox>(form, "chkAcknowledge")->setChecked(true);

            QString prompt;
            onNextModal<QInputDialog>([&](QInputDialog *input) {
                prompt = input->labelText();
                QCOMPARE(input->textEchoMode(), QLineEdit::Password);
                input->setTextValue(QLatin1String(SmtpTestServer::kPassword));
                input->accept();
            });
            press(form, "btnSend");
            QTRY_VERIFY_WITH_TIMEOUT(!form->isVisible(), 30000);
            QCOMPARE(prompt, QStringLiteral("Password for mailer on 127.0.0.1:"));
        });

        const QList<QJsonObject> received = server.received();
        QCOMPARE(received.size(), 1);
        const QJsonObject msg = received[0];
        QVERIFY(msg["tls"].toBool());
        QVERIFY(msg["authenticated"].toBool());
        QCOMPARE(jsonStrings(msg["rcpt_tos"]),
                 QStringList({"ann@example.org", "bob@example.org", "carl@example.org"}));
        const QJsonObject headers = msg["headers"].toObject();
        QCOMPARE(headers["Subject"].toString(), QStringLiteral("Site report"));
        QCOMPARE(headers["From"].toString(), QStringLiteral("Me <me@pagelorn.test>"));
        QCOMPARE(headers["Disposition-Notification-To"].toString(),
                 QStringLiteral("<me@pagelorn.test>"));
        QCOMPARE(msg["body"].toString().replace("\r\n", "\n"),
                 QStringLiteral("Hello,\nthe report.\n"));
        const QJsonArray attachments = msg["attachments"].toArray();
        QCOMPARE(attachments.size(), 1);
        QCOMPARE(attachments[0]["filename"].toString(), QStringLiteral("report.pdf"));
        QCOMPARE(QByteArray::fromBase64(attachments[0]["data"].toString().toLatin1()),
                 QByteArray("%PDF-1.4\0\xff", 10));

        // The password went to no file of ours.
        QDirIterator files(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext())
            QVERIFY(!readFile(files.next()).contains(SmtpTestServer::kPassword));
        // The account itself was kept.
        QCOMPARE(MailSettings::loadAccount().port, server.port());
    }

    void bodyMenuActsOnTheBody()
    {
        withQuickMail([&](TfrmMail *form) {
            auto *body = child<QTextEdit>(form, "MessageText");
            body->setPlainText(QStringLiteral("hello world"));
            QApplication::clipboard()->clear();

            // Nothing selected, nothing on the clipboard.
            QVERIFY(withBodyMenu(body, [](QMenu *menu) {
                QCOMPARE(enabledEntries(menu), (QMap<QString, bool>{{"Cu&t", false},
                                                                    {"&Copy", false},
                                                                    {"&Paste", false},
                                                                    {"&Font...", false}}));
            }));

            QTextCursor cursor = body->textCursor();
            cursor.setPosition(6);
            cursor.setPosition(11, QTextCursor::KeepAnchor);
            body->setTextCursor(cursor);
            QVERIFY(withBodyMenu(body, [](QMenu *menu) {
                QCOMPARE(
                    enabledEntries(menu),
                    (QMap<QString, bool>{
                        {"Cu&t", true}, {"&Copy", true}, {"&Paste", false}, {"&Font...", true}}));
                entry(menu, "Cu&t")->trigger();
            }));
            QCOMPARE(body->toPlainText(), QStringLiteral("hello "));
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("world"));

            QVERIFY(withBodyMenu(body, [](QMenu *menu) {
                QVERIFY(entry(menu, "&Paste")->isEnabled());
                entry(menu, "&Paste")->trigger();
            }));
            QCOMPARE(body->toPlainText(), QStringLiteral("hello world"));

            // A font for the selection changes only how it looks.
            body->selectAll();
            onNextModal<QFontDialog>([](QFontDialog *dialog) {
                QFont font = dialog->currentFont();
                font.setPointSize(31);
                dialog->setCurrentFont(font);
                dialog->accept();
            });
            QVERIFY(withBodyMenu(body, [](QMenu *menu) { entry(menu, "&Font...")->trigger(); }));
            QTRY_COMPARE(body->textCursor().charFormat().fontPointSize(), 31.0);
            QCOMPARE(body->toPlainText(), QStringLiteral("hello world"));
        });
    }

    void addressBookOffersAddressesUsedBefore()
    {
        MailSettings::rememberAddresses({"zoe@example.org", "yan@example.org"});
        withQuickMail([&](TfrmMail *form) {
            field(form, "txtRecipient")->setText("ann@example.org");
            onNextModal<TAddressBookDialog>([&](TAddressBookDialog *book) {
                auto *known = child<QListWidget>(book, "Known");
                QVERIFY(known);
                QCOMPARE(known->item(0)->text(), QStringLiteral("zoe@example.org"));
                known->item(0)->setSelected(true);
                QTest::mouseClick(child<QPushButton>(book, "AddCc"), Qt::LeftButton);
                book->accept();
            });
            QTest::mouseClick(child<QToolButton>(form, "btnCC"), Qt::LeftButton);
            QCOMPARE(field(form, "txtRecipient")->text(), QStringLiteral("ann@example.org"));
            QCOMPARE(field(form, "txtCC")->text(), QStringLiteral("zoe@example.org"));
        });
    }
};

PAGELORN_GUI_TEST_MAIN(MailWindowTest)
#include "mail_window_test.moc"
