#include "pages/page_builders.h"
#include "pages/templates.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace Pages;

namespace {

QStringList lines(const QString &text)
{
    return text.split(QStringLiteral("\r\n"));
}

// Every object name a wizard's pages collect, each given its own name as text.
WizardFields filledWith(const WizardInfo &wizard)
{
    WizardFields fields;
    for (const WizardPage &page : wizard.pages)
        for (const Tags::Field &f : page.fields)
            fields.insert(f.objectName, QStringLiteral("<%1>").arg(f.objectName));
    return fields;
}

} // namespace

TEST(StartPage, EmptyFieldsGiveTheBarePageLineByLine)
{
    const QStringList expected{
        QString(),
        QStringLiteral("<HTML>"),
        QString(),
        QStringLiteral("<HEAD> "),
        QStringLiteral(" <TITLE></TITLE> "),
        QStringLiteral("</HEAD>"),
        QStringLiteral(
            "<BODY BACKGROUND=\"\" BGCOLOR=\"\" TEXT=\"\" LINK=\"\" VLINK=\"\" ALINK=\"\">"),
        QString(),
        QString(),
        QString(),
        QString(),
        QStringLiteral("</BODY>"),
        QStringLiteral("</HTML>"),
    };
    EXPECT_EQ(lines(buildStartPage({})), expected);
    EXPECT_FALSE(buildStartPage({}).endsWith(QStringLiteral("\n")));
}

TEST(StartPage, ChosenTypeAndFieldsGoWhereTheyBelong)
{
    StartPageFields f;
    f.docType = 2;
    f.title = QStringLiteral("My %{title} page");
    f.background = QStringLiteral("back.gif");
    f.backgroundColour = QStringLiteral("#FFFFFF");
    f.textColour = QStringLiteral("#000000");
    f.linkColour = QStringLiteral("#0000FF");
    f.visitedColour = QStringLiteral("#800080");
    f.activeColour = QStringLiteral("#FF0000");
    const QStringList out = lines(buildStartPage(f));
    EXPECT_EQ(out[0], QStringLiteral("<!DOCTYPE HTML PUBLIC  \"-//IETF//DTD HTML 2.0//EN\">"));
    // A field holding placeholder syntax is written as typed, never expanded.
    EXPECT_EQ(out[4], QStringLiteral(" <TITLE>My %{title} page</TITLE> "));
    EXPECT_EQ(out[6],
              QStringLiteral("<BODY BACKGROUND=\"back.gif\" BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" "
                             "LINK=\"#0000FF\" VLINK=\"#800080\" ALINK=\"#FF0000\">"));
}

TEST(StartPage, TheFiveDocumentTypesExactly)
{
    const QStringList expected{
        QStringLiteral("<!DOCTYPE html public \"-//W3C//DTD HTML 4.0 Transitional//EN\">"),
        QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">"),
        QStringLiteral("<!DOCTYPE HTML PUBLIC  \"-//IETF//DTD HTML 2.0//EN\">"),
        QStringLiteral("<!DOCTYPE HTML PUBLIC  \"-//IETF//DTD HTML Level 1//EN\">"),
        QStringLiteral("<!DOCTYPE HTML PUBLIC  \"-//Microsoft/DTD Microsoft Internet Explorer 3.01 "
                       "HTML//EN\">"),
    };
    EXPECT_EQ(startPageDocTypes(), expected);
    StartPageFields outOfRange;
    outOfRange.docType = 5;
    EXPECT_TRUE(lines(buildStartPage(outOfRange)).first().isEmpty());
}

TEST(HomepageIndex, AlwaysSixLinkTablesOnlyThePageTwoTableQuoted)
{
    for (const WizardFields &fields : {WizardFields{}, filledWith(homepageIndexWizard())}) {
        const QString page = buildHomepageIndex(fields);
        EXPECT_EQ(page.count(QStringLiteral("<!--Table-->")), 7);
        EXPECT_EQ(page.count(QStringLiteral(
                      "<TABLE WIDTH=\"100%\" BORDER=\"1\" CELLSPACING=\"2\" "
                      "CELLPADDING=\"2\" BGCOLOR=\"#48A4FF\" BORDERCOLOR=\"#000000\">")),
                  1);
        EXPECT_EQ(
            page.count(QStringLiteral("<TABLE WIDTH=100% BORDER=1 CELLSPACING=2 CELLPADDING=2 "
                                      "BGCOLOR=\"#48A4FF\" BORDERCOLOR=\"#000000\">")),
            5);
        EXPECT_TRUE(page.endsWith(QStringLiteral("<HR WIDTH=50% SIZE=2>\r\n")));
        EXPECT_FALSE(page.contains(QStringLiteral("%{")));
    }
}

TEST(HomepageIndex, FieldsLandInTheirLines)
{
    WizardFields f = filledWith(homepageIndexWizard());
    f.insert(QStringLiteral("Page1_Introduction"), QStringLiteral("one\r\ntwo"));
    const QStringList out = lines(buildHomepageIndex(f));
    EXPECT_EQ(out[0], QStringLiteral("<!-- This Web Page was created with Pagelorn -->"));
    EXPECT_TRUE(out[1].startsWith(QStringLiteral("<!-- http")));
    EXPECT_TRUE(out[1].endsWith(QStringLiteral("  -->")));
    EXPECT_EQ(out[5],
              QStringLiteral(
                  "<TD ALIGN=CENTER VALIGN=MIDDLE><IMG SRC=\"<Page1_Logo>\" ALT=\"Logo\"></TD>"));
    EXPECT_EQ(out[6],
              QStringLiteral("<TD VALIGN=MIDDLE><FONT SIZE=6 FACE=\"Tahoma\" COLOR=\"#FF0000\"><B>"
                             "<Page1_title></B></FONT></TD>"));
    // A multi-line introduction keeps its breaks between <P> and </P>.
    EXPECT_EQ(out[11], QStringLiteral("<P>one"));
    EXPECT_EQ(out[12], QStringLiteral("two</P>"));
    EXPECT_TRUE(out.contains(
        QStringLiteral("<TD VALIGN=MIDDLE BGCOLOR=\"#C5FFE2\" BORDERCOLOR=\"#000000\" "
                       "WIDTH=\"75%\"><FONT COLOR=\"#000000\">"
                       "<A HREF=\"<Page7_url>\"><Page7_urldescription></A><BR>Text</FONT></TD>")));
    EXPECT_TRUE(out.contains(
        QStringLiteral("<A HREF=\"mailto:<Page8_email>\"><Page8_emaildescription></A></CENTER>")));
    // Two empty lines after the last link table.
    const qsizetype last = out.lastIndexOf(QStringLiteral("<!-- End Table-->"));
    EXPECT_TRUE(out[last + 1].isEmpty() && out[last + 2].isEmpty());
    EXPECT_EQ(out[last + 3], QStringLiteral("<P>"));
}

TEST(PersonalHomepage, TheGeneratedPage)
{
    const WizardFields f = filledWith(personalHomepageWizard());
    const QStringList out = lines(buildPersonalHomepage(f));
    EXPECT_EQ(out[0],
              QStringLiteral("<CENTER><FONT  SIZE=+7 COLOR=#000080><B><h1><Name> - Personal Home "
                             "Page</h1></B></FONT></CENTER>"));
    EXPECT_EQ(out.count(QStringLiteral("<H5><A HREF=\"#contents\">Back to Contents</A></H5>")), 5);
    const QStringList terms{QStringLiteral("<DT><STRONG><Interest1></STRONG></DT>"),
                            QStringLiteral("<DD><Interest1Description></DD>"),
                            QStringLiteral("<DT><STRONG><Interest2></STRONG></DT>"),
                            QStringLiteral("<DD><Interest2Description></DD>"),
                            QStringLiteral("<DT><STRONG><Hobby1></STRONG></DT>"),
                            QStringLiteral("<DD><Hobby1Description></DD>"),
                            QStringLiteral("<DT><STRONG><Hobby2></STRONG></DT>"),
                            QStringLiteral("<DD><Hobby2Description></DD>")};
    const qsizetype dl = out.indexOf(QStringLiteral("<DL>"));
    EXPECT_EQ(out.mid(dl + 1, terms.size()), terms);
    EXPECT_TRUE(out.contains(QStringLiteral(" <H2><A NAME=\"hotlist\">Hot List</A></H2>")));
    EXPECT_TRUE(
        out.contains(QStringLiteral("<LI><A HREF=\"<HotLink3>\"><HotDescription3></A> </LI>")));
    EXPECT_EQ(buildPersonalHomepage(f).count(QStringLiteral("mailto:<Email>")), 2);
    EXPECT_TRUE(out.contains(QStringLiteral("<Comment>")));
    EXPECT_EQ(out.last(), QString()); // every line ends in CR LF
}

TEST(CompanyHomepage, TheGeneratedPage)
{
    const QStringList empty = lines(buildCompanyHomepage({}));
    EXPECT_EQ(empty.size(), 41 + 1);
    EXPECT_EQ(empty[0], QStringLiteral(" <CENTER>"));
    const QString page = buildCompanyHomepage(filledWith(companyHomepageWizard()));
    EXPECT_EQ(page.count(QStringLiteral("Comapny Description")), 2);
    EXPECT_TRUE(page.contains(
        QStringLiteral("<TR><TD ALIGN=MIDDLE><A HREF=\"#Prod1\"><ProductName></A></TD><TD "
                       "ALIGN=MIDDLE><Price></TD>"
                       "<TD ALIGN=MIDDLE><ProductCode></TD></TR>\r\n")));
    EXPECT_TRUE(page.contains(
        QStringLiteral("<CENTER><A HREF=\"mailto:<Email>\"><I><Email></I></A></CENTER>\r\n")));
    EXPECT_TRUE(page.contains(QStringLiteral("<CENTER><I><Fax></I></CENTER>\r\n<P>\r\n")));
}

TEST(Wizards, PagesAndLabels)
{
    EXPECT_EQ(homepageIndexWizard().pages.size(), 8);
    EXPECT_EQ(personalHomepageWizard().pages.size(), 5);
    EXPECT_EQ(companyHomepageWizard().pages.size(), 3);
    EXPECT_EQ(homepageIndexWizard().pages[3].fields[0].label,
              QStringLiteral("Image/Link to 3rd page"));
    EXPECT_EQ(homepageIndexWizard().pages[3].fields[0].objectName, QStringLiteral("Page4_image"));
}

TEST(Templates, CaptionsSortedAndEveryOneHasItsPage)
{
    const QStringList captions = templateCaptions();
    QStringList sorted = captions;
    sorted.sort();
    EXPECT_EQ(captions, sorted);
    ASSERT_EQ(captions.size(), 11);
    const QHash<QString, QString> titles{
        {QStringLiteral("Employee Directoy"), QStringLiteral("Employee Directory ")},
        {QStringLiteral("FAQ"), QStringLiteral("Frequently Asked Questions - Pagelorn")},
        {QStringLiteral("Feedback"), QStringLiteral("Feedback Form - Pagelorn")},
        {QStringLiteral("Glossary"), QStringLiteral("Glossary of Terms")},
        {QStringLiteral("Guestbook"), QStringLiteral("Guest Book")},
        {QStringLiteral("Hotlist"), QStringLiteral("Hot List")},
        {QStringLiteral("Normal"), QStringLiteral("Untitled - Pagelorn")},
        {QStringLiteral("Office Directory"), QStringLiteral("Office Directory - Pagelorn")},
        {QStringLiteral("Press Releases"), QStringLiteral("Press Releases - Pagelorn")},
        {QStringLiteral("Product Description"), QStringLiteral("Product Description - Pagelorn")},
        {QStringLiteral("Registration Form"),
         QStringLiteral("Product Registration Form - Pagelorn")},
    };
    const QString standardBody =
        QStringLiteral("<body BACKGROUND BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" LINK=\"#0080FF\" "
                       "VLINK=\"#0080FF\"\r\n"
                       "ALINK=\"#0080C0\">\r\n");
    for (const QString &caption : captions) {
        SCOPED_TRACE(caption.toStdString());
        const QString page = templateText(caption);
        ASSERT_TRUE(titles.contains(caption));
        EXPECT_TRUE(page.startsWith(QStringLiteral("<html>\r\n\r\n<head>\r\n<title>") +
                                    titles[caption] +
                                    QStringLiteral("</title>\r\n</head>\r\n\r\n")));
        EXPECT_TRUE(page.endsWith(QStringLiteral("</body>\r\n</html>\r\n")));
        EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
        const bool ownBody =
            caption == QLatin1String("Hotlist") || caption == QLatin1String("Normal");
        EXPECT_EQ(page.contains(standardBody), !ownBody);
    }
    EXPECT_TRUE(templateText(QStringLiteral("Hotlist")).contains(QStringLiteral("\r\n<body>\r\n")));
    EXPECT_TRUE(
        templateText(QStringLiteral("Normal"))
            .contains(QStringLiteral("<BODY BACKGROUND=\"\" BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" "
                                     "LINK=\"#0080FF\" VLINK=\"#0080FF\" ALINK=\"#0080C0\">")));
    EXPECT_TRUE(templateText(QStringLiteral("Employee Directory")).isEmpty());
    EXPECT_TRUE(templateText(QString()).isEmpty());
}
