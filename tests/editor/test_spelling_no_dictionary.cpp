#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/spelling/spell_dictionary.h"
#include "editor/spelling/spelling.h"
#include "frame_fixture.h"
#include "gui_test_main.h"
#include "spelling_page.h"

#include <QMenu>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

using namespace pagelorn_test;

namespace {

// Enchant reads the system's hunspell dictionaries from a folder built into
// it, which no setting moves. This process sees that folder empty: a mount
// namespace of its own (inside a user namespace when not run as root) with
// an empty folder mounted over it. Done first in main, while the process has
// one thread. Returns why it could not, or nothing.
QByteArray hideSystemDictionaries(const char *empty)
{
    const char *folder = "/usr/share/hunspell";
    if (access(folder, F_OK) != 0)
        return {};
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return QByteArray("unshare: ") + std::strerror(errno);
    if (uid != 0) {
        const auto write = [](const char *file, const QByteArray &text) {
            const int fd = open(file, O_WRONLY);
            const bool ok = fd >= 0 && ::write(fd, text.data(), size_t(text.size())) == text.size();
            if (fd >= 0)
                close(fd);
            return ok;
        };
        if (!write("/proc/self/setgroups", "deny") ||
            !write("/proc/self/uid_map",
                   QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1") ||
            !write("/proc/self/gid_map",
                   QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1"))
            return "cannot map the user into the new namespace";
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(empty, folder, nullptr, MS_BIND, nullptr) != 0)
        return QByteArray("mount: ") + std::strerror(errno);
    return {};
}

QByteArray &whyNotHidden()
{
    static QByteArray why;
    return why;
}

} // namespace

// A machine without any spelling dictionary: the menu says so, and nothing
// in the page is marked.
class TestSpellingNoDictionary : public QObject, private FrameFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        if (!whyNotHidden().isEmpty())
            QSKIP(("cannot hide the system dictionaries: " + whyNotHidden()).constData());
        openFrame();
    }

    void cleanup() { closeFrame(); }

    void menuSaysSoAndNothingIsMarked()
    {
        QCOMPARE(SpellBroker::shared().languages(), QStringList());
        SpellChecking *spelling = SpellChecking::of(m_doc);
        QVERIFY(spelling);
        editor()->setBytes(Page);
        // The dictionaries are looked for on a thread; the window then asks
        // again.
        QTRY_VERIFY(SpellBroker::shared().isWarm());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!spelling->isActive());
        const long length = editor()->SendScintilla(QsciScintilla::SCI_GETLENGTH);
        const int ind = spelling->indicator();
        for (long p = 0; p < length; ++p)
            QCOMPARE(editor()->SendScintilla(QsciScintilla::SCI_INDICATORVALUEAT, ind, p), 0L);

        QMenu *menu = m_doc->menuPlaceholder(QStringLiteral("Spelling"));
        QVERIFY(menu);
        Q_EMIT menu->aboutToShow();
        QAction *toggle = menu->findChild<QAction *>(QStringLiteral("SpellAsYouType"));
        QVERIFY(toggle);
        QVERIFY(!toggle->isEnabled());
        QVERIFY(!toggle->isChecked());
        QAction *none = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == QStringLiteral("No Dictionaries Installed"))
                none = a;
        QVERIFY(none);
        QVERIFY(!none->isEnabled());

        // A right-click on a misspelt word offers nothing of spelling.
        editor()->setSelection(editor()->plainText().indexOf(QStringLiteral("mistaek here")), 0);
        QMenu context;
        spelling->fillContextMenu(&context, long(Page.indexOf("mistaek here")));
        QVERIFY(context.actions().isEmpty());
    }
};

int main(int argc, char **argv)
{
    // Before anything starts a thread.
    QTemporaryDir empty;
    whyNotHidden() = hideSystemDictionaries(empty.path().toLocal8Bit().constData());
    if (!whyNotHidden().isEmpty())
        std::fprintf(stderr, "%s\n", whyNotHidden().constData());
    pagelorn_test::prepareEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QCoreApplication::setOrganizationName(QStringLiteral("Pagelorn"));
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestSpellingNoDictionary tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "test_spelling_no_dictionary.moc"
