#include "pages/page_tools.h"
#include "pages/projects.h"
#include "pages/theme_archive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <unistd.h>

using namespace Pages;

namespace {

// The layout pieces written out as the page author sees them.
const QString E = QStringLiteral("\r\n");
const QString S = E + E;
const QString T =
    QStringLiteral("<TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"1\" WIDTH=\"100%\">\r\n");
const QString R = QStringLiteral("  <TR>\r\n");
const QString r = QStringLiteral("  </TR>\r\n");
const QString t = QStringLiteral("</TABLE>\r\n");
const QString t3 = QStringLiteral("</TABLE>\r\n\r\n\r\n");
QString F(const QString &x)
{
    return QStringLiteral("    <TD WIDTH=\"100%\">") + S + x + S + QStringLiteral("</TD>\r\n");
}
QString Q(const QString &x)
{
    return QStringLiteral("    <TD WIDTH=\"25%\">") + S + x + S + QStringLiteral("</TD>\r\n");
}
QString L(const QString &x)
{
    return QStringLiteral("    <TD WIDTH=\"33%\">") + S + x + S + QStringLiteral("</TD>");
}
const QString M = QStringLiteral("    <TD WIDTH=\"33%\">\r\n\r\n<!--TEXT HERE-->\r\n\r\n</TD>");
QString G(const QString &x)
{
    return QStringLiteral("   <TD WIDTH=\"34%\">") + S + x + S + QStringLiteral("</TD>");
}

QString expectedLayout(int layout, const QStringList &m)
{
    switch (layout) {
    case 1:
        return T + R + F(m[0]) + r + t;
    case 2:
        return T + R + F(m[0]) + r + t3 + T + R + Q(m[1]) + r + t;
    case 3:
        return T + R + F(m[0]) + r + t3 + T + R + L(m[1]) + M + G(m[2]) + r + t;
    case 4:
        return T + R + F(m[0]) + r + t3 + T + R + L(m[1]) + M + G(m[2]) + T + R + F(m[3]) + r + t3 +
               r + t;
    case 5:
        return T + R + L(m[1]) + M + G(m[2]) + r + t;
    case 6:
        return T + R + QStringLiteral("    <TD WIDTH=\"75%\"><!-- Text here --></TD>\r\n") +
               Q(m[1]) + r + t + QStringLiteral("<p>&nbsp;</p>\r\n") + T + R + F(m[0]) + r + t;
    case 7:
        return QStringLiteral("<!-- Text here -->\r\n") + T + R + F(m[0]) + r + t;
    }
    return {};
}

// Writes a zip with the given entries; a name ending in "@" is stored as a
// symbolic link.
void writeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto &[name, data] : entries) {
        const bool link = name.endsWith(u'@');
        const QByteArray n = (link ? name.chopped(1) : name).toUtf8();
        auto *copy = static_cast<char *>(malloc(size_t(data.size()) + 1));
        memcpy(copy, data.constData(), size_t(data.size()));
        zip_source_t *src = zip_source_buffer(z, copy, zip_uint64_t(data.size()), 1);
        const zip_int64_t index = zip_file_add(z, n.constData(), src, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0);
        if (link)
            zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             (0120777u) << 16);
    }
    ASSERT_EQ(zip_close(z), 0);
}

} // namespace

TEST(ProjectLayouts, EveryLayoutWithEmptyAndFilledBorders)
{
    const QStringList empty{QString(), QString(), QString(), QString()};
    const QStringList filled{QStringLiteral("top\r\n<B>html</B>"), QStringLiteral("left"),
                             QStringLiteral("right"), QStringLiteral("bottom")};
    for (int layout = 1; layout <= LayoutCount; ++layout) {
        SCOPED_TRACE(layout);
        EXPECT_EQ(layoutText(layout, empty), expectedLayout(layout, empty));
        EXPECT_EQ(layoutText(layout, filled), expectedLayout(layout, filled));
    }
    // Layout 5 has no top border; layout 7 puts the text placeholder first.
    EXPECT_FALSE(layoutText(5, filled).contains(QStringLiteral("top")));
    EXPECT_TRUE(layoutText(7, filled).startsWith(QStringLiteral("<!-- Text here -->")));
    EXPECT_EQ(layoutBorders(6), (QStringList{QStringLiteral("Memo2"), QStringLiteral("Memo1")}));
    EXPECT_EQ(layoutBorders(4).size(), 4);
}

TEST(ProjectPage, HeadLayoutAndFoot)
{
    const QString page = projectPage(QStringLiteral("<X>\r\n"));
    EXPECT_TRUE(page.startsWith(QStringLiteral(
        "<HTML>\r\n<HEAD>\r\n<TITLE>Type_Document_Title_here </TITLE>\r\n<META NAME=\"Generator\" "
        "CONTENT=\"Pagelorn\">\r\n</HEAD>\r\n<BODY>\r\n\r\n\r\n<X>\r\n\r\n\r\n\r\n<P "
        "ALIGN=\"center\">")));
    EXPECT_TRUE(
        page.contains(QStringLiteral("\" TARGET=\"_blank\">This site is made by Pagelorn 4\r\n"
                                     "Professional Edition. Click here to get it FREE!</A>")));
    EXPECT_TRUE(page.contains(QStringLiteral("HREF=\"https://")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("</FONT></P>\r\n</BODY>\r\n</HTML>\r\n")));
    EXPECT_EQ(
        borderDefault(),
        QStringLiteral(
            "Shared Border - Text Here\r\n\r\nNote! That you can also write HTML codes here."));
}

TEST(Themes, DarkForFiveAndThirteen)
{
    for (int n = 1; n <= ThemeCount; ++n) {
        SCOPED_TRACE(n);
        const QString page = themePage(n);
        const bool dark = n == 5 || n == 13;
        EXPECT_EQ(isDarkTheme(n), dark);
        EXPECT_EQ(
            page.contains(QStringLiteral("<body bgcolor=\"#000000\" text=\"#FFFFFF\">\r\n\r\n")),
            dark);
        EXPECT_EQ(page.contains(QStringLiteral("\r\n<body>\r\n")), !dark);
        for (const char *piece :
             {"<!-- Banner  Start -->", "banner.gif", "<!-- Toolbar Start -->", "button.gif",
              "<!-- Main Start-->", "icon.gif", "line.gif", "<!-- Your Text here -->",
              "<BASEFONT SIZE=\"2\" FACE=\"Verdana\">", "Type_Document_Title_here "})
            EXPECT_TRUE(page.contains(QLatin1String(piece))) << piece;
        EXPECT_FALSE(page.contains(QStringLiteral("%{")));
    }
    EXPECT_EQ(themeArchiveName(1), QStringLiteral("theme01.zip"));
    EXPECT_EQ(themeArchiveName(16), QStringLiteral("theme16.zip"));
}

TEST(PageTools, SearchEngine)
{
    EXPECT_EQ(
        searchEntry(2, QStringLiteral("D"), QStringLiteral("k w"), QStringLiteral("u.htm")),
        QStringLiteral(
            "description[2]=\"D\"\r\n\r\nkeyword[2]=\"k w\"\r\n\r\nurl[2]=\"u.htm\"\r\n\r\n"));
    const QString header =
        QStringLiteral("<SCRIPT LANGUAGE=\"JavaScript\">\r\n<!--\r\nword=\"\"\r\nurl=new "
                       "Array()\r\nkeyword=new Array()\r\ndescription=new Array()\r\n\r\n");
    const QString none = buildSearchEngine(QString());
    EXPECT_TRUE(none.startsWith(header + QStringLiteral("\r\n\r\nvar fund=\"\"")));
    const QString entry =
        searchEntry(0, QStringLiteral("D"), QStringLiteral("k"), QStringLiteral("u"));
    EXPECT_EQ(buildSearchEngine(entry), header + entry + none.mid(header.size()));
    for (const char *piece :
         {"function find(word)", "function udskriv(resultat)", "function searching()",
          "Search Result!", "0 Document found!", "TARGET=\\\"ny\\\"",
          "//-->\r\n</SCRIPT>\r\n\r\n\r\n", "Search This site For", "NAME=\"vorn\""})
        EXPECT_TRUE(none.contains(QLatin1String(piece))) << piece;
    EXPECT_TRUE(none.endsWith(QStringLiteral("</CENTER>\r\n\r\n")));
}

TEST(PageTools, LinkComboboxAndChannel)
{
    const QString options = linkOption(QStringLiteral("a.htm"), QStringLiteral("A")) +
                            linkOption(QStringLiteral("b.htm"), QStringLiteral("B"));
    EXPECT_EQ(
        buildLinkCombobox(options),
        QStringLiteral(
            "<CENTER>\r\n<FORM>\r\n\r\n<SELECT NAME=\"list\">\r\n\r\n<OPTION SELECTED "
            "VALUE=\"https://pagelorn.org/\">Pagelorn's Homepage\r\n<OPTION "
            "VALUE=\"a.htm\">A\r\n<OPTION VALUE=\"b.htm\">B\r\n</SELECT><P>\r\n\r\n<INPUT "
            "TYPE=BUTTON VALUE=\"Go\" "
            "onClick=\"top.location.href=this.form.list.options[this.form.list.selectedIndex]."
            "value\">\r\n\r\n</FORM>\r\n</CENTER>\r\n"));
    ChannelFields f{QStringLiteral("T"),         QStringLiteral("Ab"),
                    QStringLiteral("intro.htm"), QStringLiteral("http://b/"),
                    QStringLiteral("/l.gif"),    QStringLiteral("/i.gif")};
    EXPECT_EQ(
        buildChannelFile(f),
        QStringLiteral(
            "<?XML Version=\"1.0\" Encoding=\"iso-8859-1\" ?><Channel HREF=\"intro.htm\" "
            "BASE=\"http://b/\" SELF=\"quorrel_channel.cdf\">\r\n\r\n<A "
            "HREF=\"intro.htm\"></A>\r\n<Title>T</Title>\r\n\r\n<Abstract>Ab</Abstract>\r\n\r\n"
            "<Logo HREF=\"/l.gif\" Style=\"Image\" /> <Logo HREF=\"/i.gif\" Style=\"Icon\" "
            "/>\r\n<LogTarget HREF=\"intro.htm\" Method=\"Post\" "
            "Scope=\"Offline\"></LogTarget></Channel>\r\n\r\n"));
    EXPECT_EQ(channelLink(),
              QStringLiteral("<A HREF=\"quorrel_channel.cdf\">Channel, Click here</A>"));
}

TEST(ThemeArchive, ExtractsPicturesAndAsksAboutExistingOnes)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("t.zip"));
    writeZip(zip, {{QStringLiteral("banner.gif"), "GIF89a-banner"},
                   {QStringLiteral("line.gif"), "GIF89a-line"}});
    const QString target = dir.filePath(QStringLiteral("site"));
    QDir().mkpath(target);
    EXPECT_EQ(listArchive(zip).names,
              (QStringList{QStringLiteral("banner.gif"), QStringLiteral("line.gif")}));

    QFile mine(target + QStringLiteral("/line.gif"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    EXPECT_EQ(existingNames(listArchive(zip).names, target),
              QStringList{QStringLiteral("line.gif")});

    ExtractResult kept = extractArchive(zip, target, ExistingFiles::Keep);
    EXPECT_TRUE(kept.error.isEmpty());
    EXPECT_EQ(kept.kept, QStringList{QStringLiteral("line.gif")});
    QFile line(target + QStringLiteral("/line.gif"));
    ASSERT_TRUE(line.open(QIODevice::ReadOnly));
    EXPECT_EQ(line.readAll(), QByteArray("mine"));
    line.close();

    ExtractResult replaced = extractArchive(zip, target, ExistingFiles::Replace);
    EXPECT_EQ(replaced.written.size(), 2);
    ASSERT_TRUE(line.open(QIODevice::ReadOnly));
    EXPECT_EQ(line.readAll(), QByteArray("GIF89a-line"));
}

TEST(ThemeArchive, RefusesMissingDamagedAndEscapingArchivesWritingNothing)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("site"));
    QDir().mkpath(target);

    EXPECT_TRUE(listArchive(dir.filePath(QStringLiteral("none.zip")))
                    .error.contains(QStringLiteral("missing")));

    const QString damaged = dir.filePath(QStringLiteral("damaged.zip"));
    writeZip(damaged, {{QStringLiteral("banner.gif"), QByteArray(4000, 'x')}});
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    bytes.truncate(bytes.size() / 2);
    f.resize(0);
    f.write(bytes);
    f.close();
    EXPECT_FALSE(extractArchive(damaged, target, ExistingFiles::Replace).error.isEmpty());

    for (const QString &bad : {QStringLiteral("../evil.gif"), QStringLiteral("/tmp/evil.gif"),
                               QStringLiteral("a/../../evil.gif"), QStringLiteral("link.gif@")}) {
        SCOPED_TRACE(bad.toStdString());
        const QString zip = dir.filePath(QStringLiteral("bad.zip"));
        writeZip(zip, {{QStringLiteral("banner.gif"), "ok"}, {bad, "x"}});
        const ExtractResult result = extractArchive(zip, target, ExistingFiles::Replace);
        EXPECT_TRUE(result.error.contains(QStringLiteral("outside")));
        EXPECT_TRUE(result.written.isEmpty());
    }
    EXPECT_TRUE(QDir(target).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("evil.gif"))));
}

// Links already in the chosen folder are never followed: a linked subfolder,
// a dangling link or a link to a file elsewhere would put a picture outside
// it. The archive is refused with the name, and nothing is written anywhere.
TEST(ThemeArchive, LinksInTheChosenFolderAreNotFollowed)
{
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("t.zip"));
    writeZip(zip, {{QStringLiteral("banner.gif"), "GIF89a-banner"},
                   {QStringLiteral("images/line.gif"), "GIF89a-line"}});
    const QString outside = dir.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    QFile victim(outside + QStringLiteral("/victim.gif"));
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("mine");
    victim.close();

    const struct
    {
        const char *name;
        const char *link;
        QString pointsAt;
    } cases[] = {
        {"linked subfolder", "images", outside},
        {"dangling link", "banner.gif", outside + QStringLiteral("/planted.gif")},
        {"link to a file elsewhere", "banner.gif", outside + QStringLiteral("/victim.gif")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir site;
        const QString link = site.filePath(QString::fromLatin1(c.link));
        ASSERT_EQ(::symlink(QFile::encodeName(c.pointsAt).constData(),
                            QFile::encodeName(link).constData()),
                  0);
        for (ExistingFiles existing : {ExistingFiles::Replace, ExistingFiles::Keep}) {
            const ExtractResult result = extractArchive(zip, site.path(), existing);
            EXPECT_TRUE(result.error.contains(QStringLiteral("is a link")))
                << result.error.toStdString();
            EXPECT_TRUE(result.error.contains(QString::fromLatin1(c.link)))
                << result.error.toStdString();
            EXPECT_TRUE(result.written.isEmpty());
            EXPECT_EQ(QDir(site.path())
                          .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                     QDir::System),
                      QStringList{QString::fromLatin1(c.link)});
            EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                              QDir::Hidden | QDir::System),
                      QStringList{QStringLiteral("victim.gif")});
            ASSERT_TRUE(victim.open(QIODevice::ReadOnly));
            EXPECT_EQ(victim.readAll(), QByteArray("mine"));
            victim.close();
        }
    }

    // A dangling link holds its name: the user is asked before it is touched.
    QTemporaryDir site;
    ASSERT_EQ(::symlink("nowhere.gif", QFile::encodeName(site.filePath("banner.gif")).constData()),
              0);
    EXPECT_EQ(existingNames(listArchive(zip).names, site.path()),
              QStringList{QStringLiteral("banner.gif")});
}

TEST(ThemeArchive, ShippedArchivesHoldTheFourPictures)
{
    const QString shipped = QStringLiteral(PAGELORN_SOURCE_DIR "/data/share/themes/");
    QSet<QByteArray> banners;
    for (int n = 1; n <= ThemeCount; ++n) {
        SCOPED_TRACE(n);
        const ArchiveListing listing = listArchive(shipped + themeArchiveName(n));
        ASSERT_TRUE(listing.error.isEmpty()) << listing.error.toStdString();
        QStringList names = listing.names;
        names.sort();
        EXPECT_EQ(names, (QStringList{QStringLiteral("banner.gif"), QStringLiteral("button.gif"),
                                      QStringLiteral("icon.gif"), QStringLiteral("line.gif")}));
        QTemporaryDir out;
        ASSERT_TRUE(
            extractArchive(shipped + themeArchiveName(n), out.path(), ExistingFiles::Replace)
                .error.isEmpty());
        QFile banner(out.filePath(QStringLiteral("banner.gif")));
        ASSERT_TRUE(banner.open(QIODevice::ReadOnly));
        const QByteArray data = banner.readAll();
        EXPECT_TRUE(data.startsWith("GIF8"));
        banners.insert(data);
    }
    EXPECT_EQ(banners.size(), ThemeCount); // every theme its own design
}
