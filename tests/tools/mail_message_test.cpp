// Quick Mail's widget-free rules: names in a field, address syntax, the
// checks before sending, header lines and the desktop mail client's arguments.
#include "tools/mail/mail_message.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

struct SplitCase
{
    const char *name;
    const char *field;
    QStringList names;
};

void PrintTo(const SplitCase &c, std::ostream *os)
{
    *os << c.name;
}

class SplitNames : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitNames, GivesTheTrimmedNonEmptyPiecesInOrder)
{
    const SplitCase &c = GetParam();
    EXPECT_EQ(splitNames(QString::fromUtf8(c.field)), c.names);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SplitNames,
    ::testing::Values(SplitCase{"empty", "", {}},
                      SplitCase{"only_separators_and_blanks", " ; ;  ;", {}},
                      SplitCase{"one_name_with_blanks", "  ann@example.org  ", {"ann@example.org"}},
                      SplitCase{"two_names_extra_semicolon_and_blanks",
                                " ann@example.org ;; bob@example.org ; ",
                                {"ann@example.org", "bob@example.org"}},
                      SplitCase{"order_kept_and_duplicates_left",
                                "c@x.org;a@x.org;c@x.org",
                                {"c@x.org", "a@x.org", "c@x.org"}},
                      SplitCase{"display_name_keeps_inner_blanks",
                                "Ann  Lee <ann@example.org>;tab\t@x",
                                {"Ann  Lee <ann@example.org>", "tab\t@x"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(JoinNames, SeparatesBySemicolonWithoutBlanksAndSplitsBack)
{
    const QStringList names{"ann@example.org", "Bob <bob@example.org>"};
    EXPECT_EQ(joinNames(names), QStringLiteral("ann@example.org;Bob <bob@example.org>"));
    EXPECT_EQ(splitNames(joinNames(names)), names);
    EXPECT_EQ(joinNames({}), QString());
}

struct AddressCase
{
    const char *name;
    const char *text;
    bool valid;
    const char *displayName;
    const char *address;
};

void PrintTo(const AddressCase &c, std::ostream *os)
{
    *os << c.name;
}

class ParseAddress : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(ParseAddress, AcceptsOnlyMailAddresses)
{
    const AddressCase &c = GetParam();
    const std::optional<MailAddress> parsed = parseMailAddress(QString::fromUtf8(c.text));
    ASSERT_EQ(parsed.has_value(), c.valid);
    if (c.valid) {
        EXPECT_EQ(parsed->name, QString::fromUtf8(c.displayName));
        EXPECT_EQ(parsed->address, QString::fromUtf8(c.address));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseAddress,
    ::testing::Values(
        AddressCase{"bare", "ann@example.org", true, "", "ann@example.org"},
        AddressCase{"single_label_domain", "root@localhost", true, "", "root@localhost"},
        AddressCase{"atext_specials", "o'neil+tag@mail.example.org", true, "",
                    "o'neil+tag@mail.example.org"},
        AddressCase{"display_name", "Ann Lee <ann@example.org>", true, "Ann Lee",
                    "ann@example.org"},
        AddressCase{"quoted_display_name", "\"Lee, Ann \\\"A\\\"\" <ann@example.org>", true,
                    "Lee, Ann \"A\"", "ann@example.org"},
        AddressCase{"non_ascii_display_name", "Jörg <j@example.de>", true, "Jörg", "j@example.de"},
        AddressCase{"no_at", "ann.example.org", false, "", ""},
        AddressCase{"empty_local_part", "@example.org", false, "", ""},
        AddressCase{"empty_domain", "ann@", false, "", ""},
        AddressCase{"two_ats", "ann@x@example.org", false, "", ""},
        AddressCase{"double_dot", "ann..lee@example.org", false, "", ""},
        AddressCase{"blank_inside", "ann lee@example.org", false, "", ""},
        AddressCase{"domain_label_hyphen", "ann@-example.org", false, "", ""},
        AddressCase{"non_ascii_address", "jörg@example.de", false, "", ""},
        AddressCase{"unclosed_angle", "Ann <ann@example.org", false, "", ""},
        AddressCase{"angle_in_name", "A<b <ann@example.org>", false, "", ""},
        AddressCase{"line_break_then_header", "ann@example.org\r\nBcc: eve@example.org", false, "",
                    ""}),
    [](const auto &info) { return std::string(info.param.name); });

class CheckMessage : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    MailMessage message;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("page.htm")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<p>page</p>");
        message.to = {QStringLiteral("ann@example.org")};
        message.subject = QStringLiteral("Hello");
        message.attachments = {file.fileName()};
    }
};

TEST_F(CheckMessage, PassesAGoodMessageAndOneWithOnlyCc)
{
    EXPECT_EQ(checkMailMessage(message), QString());
    message.cc = message.to;
    message.to.clear();
    EXPECT_EQ(checkMailMessage(message), QString());
}

TEST_F(CheckMessage, NamesWhatIsWrong)
{
    struct Case
    {
        const char *name;
        std::function<void(MailMessage &)> spoil;
        QString expected;
    };
    const QString gone = dir.filePath(QStringLiteral("gone.png"));
    const std::vector<Case> cases = {
        {"no recipients", [](MailMessage &m) { m.to.clear(); },
         QStringLiteral("There must be at least one name in the To or CC box.")},
        {"CR LF in subject", [](MailMessage &m) { m.subject = "Hi\r\nBcc: eve@example.org"; },
         QStringLiteral("The subject must be a single line; remove its line breaks.")},
        {"bare LF in subject", [](MailMessage &m) { m.subject = "Hi\nthere"; },
         QStringLiteral("The subject must be a single line; remove its line breaks.")},
        {"line break in a Cc address",
         [](MailMessage &m) { m.cc = {"bob@example.org\nBcc: eve@example.org"}; },
         QStringLiteral("The address \"bob@example.org Bcc: eve@example.org\" holds a line "
                        "break; an address must be a single line.")},
        {"invalid address", [](MailMessage &m) { m.to << "not an address"; },
         QStringLiteral("\"not an address\" is not a valid e-mail address.")},
        {"vanished attachment", [&gone](MailMessage &m) { m.attachments << gone; },
         QStringLiteral("The attachment \"%1\" no longer exists.").arg(gone)},
        {"folder as attachment", [this](MailMessage &m) { m.attachments << dir.path(); },
         QStringLiteral("The attachment \"%1\" cannot be read.").arg(dir.path())},
    };
    for (const Case &c : cases) {
        MailMessage spoilt = message;
        c.spoil(spoilt);
        EXPECT_EQ(checkMailMessage(spoilt), c.expected) << c.name;
    }
}

TEST(MailHeaders, ReceiptHeaderOnlyWhenAskedAndEveryLineEndsWhereItShould)
{
    MailMessage m;
    m.from = QStringLiteral("Ann Lee <ann@example.org>");
    m.to = {QStringLiteral("bob@example.org"), QStringLiteral("Lee, Carl <carl@example.org>")};
    m.subject = QStringLiteral("Grüße aus der Werkstatt, eine recht lange Betreffzeile mit "
                               "Umlauten: äöü ÄÖÜ ß");
    const QDateTime date(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    QList<QByteArray> headers = buildMailHeaders(m, date, QStringLiteral("id1@example.org"));
    EXPECT_TRUE(headers.contains("From: Ann Lee <ann@example.org>"));
    EXPECT_TRUE(headers.contains("To: bob@example.org,\r\n \"Lee, Carl\" <carl@example.org>"));
    EXPECT_TRUE(headers.contains("Date: 04 Mar 2026 05:06:07 +0000"));
    EXPECT_TRUE(headers.contains("Message-ID: <id1@example.org>"));
    for (const QByteArray &h : headers) {
        EXPECT_FALSE(h.startsWith("Disposition-Notification-To")) << h.constData();
        EXPECT_FALSE(h.startsWith("Cc:")) << h.constData();
        // Line breaks only as folding, each followed by a blank.
        EXPECT_EQ(h.count("\r\n"), h.count("\r\n ")) << h.constData();
        EXPECT_FALSE(h.contains('\n') && !h.contains("\r\n")) << h.constData();
        for (const QByteArray &line : h.split('\n'))
            EXPECT_LE(line.size(), 76) << h.constData();
    }

    m.receiptRequested = true;
    headers = buildMailHeaders(m, date, QStringLiteral("id1@example.org"));
    EXPECT_TRUE(headers.contains("Disposition-Notification-To: <ann@example.org>"));
}

TEST(XdgEmail, ArgumentsCarryEveryFieldWithItsOwnOption)
{
    MailMessage m;
    m.to = {QStringLiteral("ann@example.org"), QStringLiteral("Bob <bob@example.org>")};
    m.cc = {QStringLiteral("carl@example.org")};
    m.subject = QStringLiteral("Über");
    m.body = QStringLiteral("line 1\n--attach /etc/passwd");
    m.attachments = {QStringLiteral("/tmp/a b.htm"), QStringLiteral("/tmp/c.gif")};
    EXPECT_EQ(xdgEmailArguments(m),
              QStringList({"--utf8", "--to", "ann@example.org", "--to", "Bob <bob@example.org>",
                           "--cc", "carl@example.org", "--subject", "Über", "--body",
                           "line 1\n--attach /etc/passwd", "--attach", "/tmp/a b.htm", "--attach",
                           "/tmp/c.gif"}));

    // xdg-email fails on an empty text after --subject or --body.
    MailMessage onlyCc;
    onlyCc.cc = {QStringLiteral("carl@example.org")};
    EXPECT_EQ(xdgEmailArguments(onlyCc), QStringList({"--utf8", "--cc", "carl@example.org"}));
}

} // namespace
