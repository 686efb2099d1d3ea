// Opening a 10 MB page and typing in it, on a real X server (editor_bench.sh
// starts one): prints the time until the document is shown and the window
// answers input, the time Ctrl+End takes in it, and the cost of a keystroke
// (the key, restyling and painting, the completion and tag matching that
// every document has) in a 10 KB page and in the 10 MB page, both
// open and measured in turn, and at the end of a 1 MB single line, as medians;
// the time until the completion list shows after "<", and keys typed inside a
// start tag. Then the switches to the "Preview" tab: the first loads the web
// engine. Then the live view: keystrokes in a 1 MB page with its live view open
// and refreshing, and the time from the last key until the view of a 100 KB
// page has loaded the change. With --huge, Ctrl+End in a 100 MB page too;
// with --editor-only, no preview and no live view.
// With --long-lines, only keystrokes at the start, middle and end of 1 MB
// lines of plain text and of tags. Every kind of completion list is timed
// too: end tags after "</", attribute names and values in a start tag, and
// character references after "&" (the longest list); with --lists, only the
// lists.
#include "editor/completion/writing_help.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/live_preview/live_preview.h"
#include "editor/preview_pane.h"
#include "editor/spelling/spelling.h"
#include "shell/frame_form.h"
#include "shell/settings_keys.h"
#include "shell/settings_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Opens a document and lets all of it come in: a large one arrives piece by
// piece after openFile returns.
TEditForm *openWhole(TFrameForm &frame, const QString &path)
{
    TEditForm *doc = frame.openFile(path);
    while (doc->editor()->isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return doc;
}

QByteArray generatePage(qsizetype size)
{
    QByteArray out = "<HTML>\r\n<HEAD><TITLE>Bench</TITLE></HEAD>\r\n<BODY>\r\n";
    int i = 0;
    while (out.size() < size) {
        out += "<DIV CLASS=\"row\"><A HREF=\"page" + QByteArray::number(i) + ".htm\">Link number " +
               QByteArray::number(i) + "</A> some text <!-- note --> <B>bold</B></DIV>\r\n";
        if (++i % 20000 == 0) // a few very long lines
            out += "<P>" + QByteArray(120000, 'x') + "</P>\r\n";
    }
    out += "</BODY>\r\n</HTML>\r\n";
    return out;
}

// Lets every queued event run, then checks the window answers a posted event.
double settleMs(QElapsedTimer &t)
{
    QCoreApplication::processEvents();
    bool answered = false;
    QTimer::singleShot(0, [&answered] { answered = true; });
    while (!answered)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return double(t.nsecsElapsed()) / 1e6;
}

// One line of about `size` bytes of tagged text, with no line break in it.
QByteArray generateLongLine(qsizetype size)
{
    QByteArray out = "<HTML><BODY><P>";
    for (int i = 0; out.size() < size; ++i)
        out += "<A HREF=\"p" + QByteArray::number(i) + ".htm\">word</A> text ";
    return out + "</P></BODY></HTML>";
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void activate(TFrameForm &frame, TEditForm *doc)
{
    for (QMdiSubWindow *w : frame.mdiArea()->subWindowList()) {
        if (w->widget() == doc || w->isAncestorOf(doc))
            frame.mdiArea()->setActiveSubWindow(w);
    }
    doc->editor()->setFocus();
    QCoreApplication::processEvents();
}

// Microseconds per keystroke for `keys` keys typed at the end of the text:
// each key is handled and everything it leads to (restyling, painting) runs
// before the next.
std::vector<double> keystrokesUs(TEditForm *doc, int keys)
{
    EditorControl *ed = doc->editor();
    ed->setSelection(ed->characterCount() - 20, 0);
    QCoreApplication::processEvents();
    std::vector<double> out;
    for (int i = 0; i < keys; ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(ed, Qt::Key_A);
        QCoreApplication::processEvents();
        out.push_back(double(t.nsecsElapsed()) / 1e3);
    }
    // Take the keys out again, so every round types into the same text.
    for (int i = 0; i < keys; ++i)
        QTest::keyClick(ed, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    return out;
}

// Microseconds per keystroke typed at `at` (a fraction of the text) in a
// document of one long line: the key, restyling and the paint it leads to.
std::vector<double> keystrokesAtUs(TEditForm *doc, double at, int keys)
{
    EditorControl *ed = doc->editor();
    ed->setSelection(qsizetype(double(ed->characterCount() - 1) * at), 0);
    ed->viewport()->repaint();
    QCoreApplication::processEvents();
    std::vector<double> out;
    for (int i = 0; i < keys; ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(ed, Qt::Key_A);
        QCoreApplication::processEvents();
        out.push_back(double(t.nsecsElapsed()) / 1e3);
    }
    for (int i = 0; i < keys; ++i)
        QTest::keyClick(ed, Qt::Key_Backspace);
    QCoreApplication::processEvents();
    return out;
}

// Typing at the start, middle and end of 1 MB lines of plain text and of
// tags, wrapped and not, in turns.
void longLines(TFrameForm &frame, const std::vector<std::pair<const char *, QString>> &files)
{
    std::vector<TEditForm *> docs;
    for (const auto &file : files)
        docs.push_back(openWhole(frame, file.second));
    const std::pair<const char *, double> places[] = {
        {"start", 0.0}, {"middle", 0.5}, {"end", 1.0}};
    std::vector<std::vector<double>> us(docs.size() * 3);
    for (int round = 0; round < 4; ++round) {
        for (size_t d = 0; d < docs.size(); ++d) {
            activate(frame, docs[d]);
            for (size_t p = 0; p < 3; ++p) {
                const std::vector<double> got = keystrokesAtUs(docs[d], places[p].second, 6);
                us[d * 3 + p].insert(us[d * 3 + p].end(), got.begin(), got.end());
            }
        }
    }
    for (size_t d = 0; d < docs.size(); ++d) {
        for (size_t p = 0; p < 3; ++p)
            std::printf("keystroke at the %-6s of %s: median %6.0f us (goal <= 2000: %s)\n",
                        places[p].first, files[d].first, median(us[d * 3 + p]),
                        median(us[d * 3 + p]) <= 2000 ? "met" : "MISSED");
    }
}

// A closed list's window is hidden (the system's component, when the build
// falls back on it, deletes it once control is back in the event loop, which
// the program always returns to between keys): done here before the next key.
void deleteClosedLists()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Microseconds from a "<" typed at the end of the text until the completion
// list is on show (it is shown while the key is handled), and of the letters
// typed next while it is open, each round followed by Esc and Backspace.
std::pair<std::vector<double>, std::vector<double>> completionListUs(TEditForm *doc, int rounds)
{
    EditorControl *ed = doc->editor();
    ed->setSelection(ed->characterCount() - 20, 0);
    QCoreApplication::processEvents();
    std::vector<double> shown, typedOn;
    const auto timed = [&](Qt::Key key, std::vector<double> &out) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(ed, key);
        QCoreApplication::processEvents();
        out.push_back(double(t.nsecsElapsed()) / 1e3);
    };
    for (int i = 0; i < rounds; ++i) {
        timed(Qt::Key_Less, shown);
        if (!ed->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE))
            std::fprintf(stderr, "no completion list after \"<\"\n");
        for (Qt::Key key : {Qt::Key_T, Qt::Key_A, Qt::Key_B})
            timed(key, typedOn);
        QTest::keyClick(ed, Qt::Key_Escape);
        for (int k = 0; k < 4; ++k)
            QTest::keyClick(ed, Qt::Key_Backspace);
        deleteClosedLists();
    }
    return {shown, typedOn};
}

// Microseconds a letter typed inside a start tag takes (a list of attribute
// names, the tag and its partner highlighted), in the last tags of the text.
std::vector<double> inTagKeystrokesUs(TEditForm *doc, int keys)
{
    EditorControl *ed = doc->editor();
    ed->setSelection(ed->characterCount(), 0);
    if (!ed->findText(QStringLiteral("<DIV CLASS="), false, false, true))
        std::fprintf(stderr, "no tag to type in\n");
    ed->setSelection(ed->selStart() + 5, 0);
    QCoreApplication::processEvents();
    std::vector<double> out;
    for (int i = 0; i < keys; ++i) {
        QElapsedTimer t;
        t.start();
        QTest::keyClick(ed, Qt::Key_A);
        QCoreApplication::processEvents();
        out.push_back(double(t.nsecsElapsed()) / 1e3);
    }
    QTest::keyClick(ed, Qt::Key_Escape);
    for (int i = 0; i < keys; ++i)
        QTest::keyClick(ed, Qt::Key_Backspace);
    deleteClosedLists();
    return out;
}

// Puts the caret at the end of the text and waits until the text is coloured
// to there and spelling has nothing left to do.
void settleAtEnd(TEditForm *doc)
{
    EditorControl *ed = doc->editor();
    ed->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
    const long length = ed->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    const SpellChecking *spelling = SpellChecking::of(doc);
    while (ed->SendScintilla(QsciScintilla::SCI_GETENDSTYLED) < length ||
           (spelling && spelling->isActive() && !spelling->isIdle()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A kind of completion list: where it opens, what is typed there first
// (untimed) and the key that opens it (timed).
struct ListKind
{
    const char *name;
    const char *tag; // the last of these in the text, or the end of the text
    int intoTag;     // the caret that many characters into it
    const char *before;
    char key;
};

const ListKind listKinds[] = {
    {"end tags after \"</\"", nullptr, 0, "<", '/'},
    {"attribute names after \"<DIV \"", "<DIV CLASS=", 4, "", ' '},
    {"attribute values after DIR=\"", "<DIV CLASS=", 4, " DIR=", '"'},
    {"character references after \"&n\"", nullptr, 0, "&", 'n'},
};

// Microseconds from the key until the list is on show, for `rounds` rounds,
// each followed by Esc and the text as it was.
std::vector<double> listKindUs(TEditForm *doc, const ListKind &kind, int rounds)
{
    EditorControl *ed = doc->editor();
    // Byte positions: character offsets in a large UTF-8 page cost a scan
    // of the text each.
    const auto length = [ed] { return ed->SendScintilla(QsciScintilla::SCI_GETLENGTH); };
    long at = length() - 20;
    if (kind.tag) {
        const QByteArray tag(kind.tag);
        ed->SendScintilla(QsciScintilla::SCI_SETSEARCHFLAGS, long(QsciScintilla::SCFIND_MATCHCASE));
        ed->SendScintilla(QsciScintilla::SCI_SETTARGETRANGE, length(), 0L);
        at = ed->SendScintilla(QsciScintilla::SCI_SEARCHINTARGET,
                               static_cast<unsigned long>(tag.size()), tag.constData());
        if (at < 0)
            std::fprintf(stderr, "no %s to type in\n", kind.tag);
        at += kind.intoTag;
    }
    std::vector<double> out;
    for (int i = 0; i < rounds; ++i) {
        ed->SendScintilla(QsciScintilla::SCI_GOTOPOS, at);
        const long before = length();
        QTest::keyClicks(ed, QString::fromLatin1(kind.before));
        QTest::keyClick(ed, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QTest::keyClick(ed, kind.key);
        QCoreApplication::processEvents();
        out.push_back(double(t.nsecsElapsed()) / 1e3);
        if (!ed->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE))
            std::fprintf(stderr, "no completion list: %s\n", kind.name);
        QTest::keyClick(ed, Qt::Key_Escape);
        ed->SendScintilla(QsciScintilla::SCI_DELETERANGE, at, length() - before);
        deleteClosedLists();
    }
    return out;
}

// The machine's load average over the last minute: timings on a busy
// machine spread, their maxima most.
QByteArray loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0) : QByteArray("?");
}

// The time each kind of list takes to show in the 10 MB page, the kinds in
// turns. End tags come as a list with their completion switched off (on, the
// end tag is written at once).
void listKindRows(TFrameForm &frame, TEditForm *bigDoc)
{
    activate(frame, bigDoc);
    bool &endTags = WritingHelp::switches().completeEndTags;
    const bool endTagsWere = endTags;
    endTags = false;
    std::vector<std::vector<double>> us(std::size(listKinds));
    for (int round = 0; round < 4; ++round)
        for (size_t k = 0; k < std::size(listKinds); ++k) {
            const std::vector<double> got = listKindUs(bigDoc, listKinds[k], 5);
            us[k].insert(us[k].end(), got.begin(), got.end());
        }
    endTags = endTagsWere;
    std::printf("(load average while the lists were timed: %s)\n", loadAverage().constData());
    for (size_t k = 0; k < std::size(listKinds); ++k) {
        const double worst = *std::max_element(us[k].begin(), us[k].end());
        std::printf("completion list, %-34s in 10 MB: median %6.0f us, max %6.0f us (goal <= "
                    "10000: %s)\n",
                    listKinds[k].name, median(us[k]), worst, worst <= 10000 ? "met" : "MISSED");
    }
}

// Milliseconds Ctrl+End takes until the window answers again, and until the
// text shown is coloured.
std::pair<double, double> ctrlEndMs(TEditForm *doc)
{
    EditorControl *ed = doc->editor();
    QTest::keyClick(ed, Qt::Key_Home, Qt::ControlModifier);
    QCoreApplication::processEvents();
    // Start from an unstyled document, as after opening it.
    ed->SendScintilla(QsciScintilla::SCI_STARTSTYLING, 0L);
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    QTest::keyClick(ed, Qt::Key_End, Qt::ControlModifier);
    const double answered = settleMs(t);
    const long length = ed->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    while (ed->SendScintilla(QsciScintilla::SCI_GETENDSTYLED) < length)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return {answered, double(t.nsecsElapsed()) / 1e6};
}

bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Milliseconds from switching tabs until the preview has finished its load.
double switchMs(TEditForm *doc, QWidget *tab)
{
    QSignalSpy spy(doc->preview(), &PreviewPane::loadFinished);
    QElapsedTimer t;
    t.start();
    doc->pageControl()->setCurrentWidget(tab);
    if (spy.isEmpty() && !spy.wait(60000))
        std::fprintf(stderr, "preview load timed out\n");
    return double(t.nsecsElapsed()) / 1e6;
}

void previewSwitches(TFrameForm &frame, TEditForm *named)
{
    std::printf("web engine mapped before the first preview: %s\n",
                webEngineMapped() ? "YES" : "no");
    TEditForm *untitled = frame.start1();
    std::printf("first switch to Preview (loads the web engine): %.0f ms\n",
                switchMs(untitled, untitled->previewTab()));
    QList<double> later;
    for (int i = 0; i < 10; ++i) {
        switchMs(untitled, untitled->editor());
        later << switchMs(untitled, untitled->previewTab());
    }
    std::sort(later.begin(), later.end());
    std::printf("later switches to Preview (untitled): median %.0f ms, max %.0f ms\n",
                later[later.size() / 2], later.last());
    std::printf("first switch to Preview of another document (named): %.0f ms\n",
                switchMs(named, named->previewTab()));
}

} // namespace

// Keystrokes in a page whose live view is open, typed in batches. With
// `loading`, each batch starts just after the refresh the previous one caused
// has begun, so the keys meet a loading view; otherwise after it finished.
std::vector<double> liveKeystrokesUs(TEditForm *doc, bool loading)
{
    std::vector<double> out;
    for (int round = 0; round < 8; ++round) {
        const std::vector<double> us = keystrokesUs(doc, 25);
        out.insert(out.end(), us.begin(), us.end());
        QSignalSpy refreshed(LivePreview::of(doc), &LivePreview::refreshed);
        if (loading)
            QTest::qWait(LivePreview::RefreshDelayMs + 20);
        else
            refreshed.wait(20000);
    }
    return out;
}

// Milliseconds from the last key until the view has loaded the text.
std::vector<double> liveUpdateMs(TEditForm *doc)
{
    std::vector<double> out;
    EditorControl *ed = doc->editor();
    for (int round = 0; round < 9; ++round) {
        ed->setSelection(ed->characterCount() - 20, 0);
        QSignalSpy refreshed(LivePreview::of(doc), &LivePreview::refreshed);
        QTest::keyClick(ed, Qt::Key_A);
        QElapsedTimer t;
        t.start();
        if (!refreshed.wait(10000)) {
            std::fprintf(stderr, "live view refresh timed out\n");
            break;
        }
        out.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return out;
}

void liveView(TFrameForm &frame, const QString &megabyte, const QString &hundredKb,
              TEditForm *tenMb)
{
    // A page far over what a data address can carry.
    activate(frame, tenMb);
    QElapsedTimer shown;
    shown.start();
    LivePreview::toggle(tenMb);
    const double toggledMs = double(shown.nsecsElapsed()) / 1e6;
    {
        QSignalSpy loaded(LivePreview::of(tenMb), &LivePreview::refreshed);
        if (loaded.wait(60000))
            std::printf("live view of 10 MB: opened in %.0f ms, page loaded after %.0f ms\n",
                        toggledMs, double(shown.nsecsElapsed()) / 1e6);
        else
            std::printf("live view of 10 MB: not loaded within 60 s (view given up: %s)\n",
                        LivePreview::of(tenMb)->gaveUp() ? "yes" : "no");
    }
    LivePreview::toggle(tenMb);

    TEditForm *mbDoc = frame.openFile(megabyte);
    activate(frame, mbDoc);
    LivePreview::toggle(mbDoc);
    {
        QSignalSpy loaded(LivePreview::of(mbDoc), &LivePreview::refreshed);
        if (!loaded.wait(60000))
            std::fprintf(stderr, "live view of 1 MB did not load\n");
    }
    for (bool loading : {false, true}) {
        const std::vector<double> keys = liveKeystrokesUs(mbDoc, loading);
        std::printf("keystroke in 1 MB, live view open, %s: median %6.0f us, max %6.0f us (goal "
                    "<= 2000: %s)\n",
                    loading ? "view loading" : "view idle   ", median(keys),
                    *std::max_element(keys.begin(), keys.end()),
                    median(keys) <= 2000 ? "met" : "MISSED");
    }

    // The same with the view closed again: what a key costs once a web view
    // has been shown in the window, live view or not.
    LivePreview::toggle(mbDoc);
    QCoreApplication::processEvents();
    const std::vector<double> closedKeys = keystrokesUs(mbDoc, 100);
    std::printf("keystroke in 1 MB, its live view closed again: median %6.0f us\n",
                median(closedKeys));

    TEditForm *kbDoc = frame.openFile(hundredKb);
    activate(frame, kbDoc);
    LivePreview::toggle(kbDoc);
    {
        QSignalSpy loaded(LivePreview::of(kbDoc), &LivePreview::refreshed);
        loaded.wait(60000);
    }
    const std::vector<double> update = liveUpdateMs(kbDoc);
    if (!update.empty())
        std::printf("live view of 100 KB shows a key after: median %.0f ms, max %.0f ms (goal <= "
                    "300: %s)\n",
                    median(update), *std::max_element(update.begin(), update.end()),
                    median(update) <= 300 ? "met" : "MISSED");
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "Needs an X server: run bench/editor/editor_bench.sh BUILD_DIR\n");
        return 2;
    }
    bool huge = false;
    bool onlyLongLines = false;
    bool spelling = true;
    bool editorOnly = false;
    bool onlyLists = false;
    for (int i = 1; i < argc; ++i) {
        onlyLists = onlyLists || std::strcmp(argv[i], "--lists") == 0;
        huge = huge || std::strcmp(argv[i], "--huge") == 0;
        editorOnly = editorOnly || std::strcmp(argv[i], "--editor-only") == 0;
        onlyLongLines = onlyLongLines || std::strcmp(argv[i], "--long-lines") == 0;
        spelling = spelling && std::strcmp(argv[i], "--no-spelling") != 0;
    }
    // Figures appear as they are measured, also through a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const auto write = [&](const char *name, const QByteArray &bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    };
    const QString big = write("big.htm", generatePage(10 << 20));
    const QString small = write("small.htm", generatePage(10 << 10));
    // Over the size up to which the editor wraps, and under it.
    const QString longLine = write("long.htm", generateLongLine(1 << 20));
    const QString wrappedLine = write("long_wrapped.htm", generateLongLine(1000000));

    QCoreApplication::setOrganizationName(QStringLiteral("Pagelorn"));
    SettingsStore::frameStore().writeBool(QString::fromLatin1(SettingKeys::SpellAsYouType.name),
                                          spelling);
    TFrameForm frame;
    frame.resize(1200, 800);
    frame.show();
    // Active, as a user's window is: the editors get the focus, and what
    // they prepare on it, without a window manager too.
    frame.activateWindow();
    if (!QTest::qWaitForWindowActive(&frame))
        std::fprintf(stderr, "the window did not become active\n");
    QCoreApplication::processEvents();

    if (onlyLongLines) {
        QByteArray plain;
        while (plain.size() < (1 << 20) + 1)
            plain += "the quick brown fox jumps over the lazy dog ";
        const QString plainLine = write("plain.txt", plain.left((1 << 20) + 1));
        const QString plainWrapped = write("plain_wrapped.txt", plain.left(1000000));
        std::printf("spelling as you type: %s\n", spelling ? "on" : "off");
        longLines(frame, {{"a 1 MB plain line", plainLine},
                          {"the same, wrapped", plainWrapped},
                          {"a 1 MB tagged line", longLine},
                          {"the same, wrapped", wrappedLine}});
        return 0;
    }

    if (onlyLists) {
        TEditForm *smallDoc = frame.openFile(small);
        // Loaded whole: a piece of a page still loading would be timed with
        // the key it comes in after.
        TEditForm *bigDoc = openWhole(frame, big);
        // What opening leaves to idle time (colouring up to the end, spelling)
        // is done before the lists are timed.
        for (TEditForm *d : {smallDoc, bigDoc}) {
            activate(frame, d);
            settleAtEnd(d);
        }
        std::vector<double> smallList, bigList;
        for (int round = 0; round < 4; ++round) {
            for (auto [doc, out] : {std::pair{smallDoc, &smallList}, std::pair{bigDoc, &bigList}}) {
                activate(frame, doc);
                const std::vector<double> shown = completionListUs(doc, 5).first;
                out->insert(out->end(), shown.begin(), shown.end());
            }
        }
        for (auto [name, us] : {std::pair{"10 KB", &smallList}, std::pair{"10 MB", &bigList}}) {
            const double worst = *std::max_element(us->begin(), us->end());
            std::printf("completion list after \"<\" in %s page: median %6.0f us, max %6.0f us "
                        "(goal <= 10000: %s)\n",
                        name, median(*us), worst, worst <= 10000 ? "met" : "MISSED");
        }
        listKindRows(frame, bigDoc);
        for (TEditForm *d : frame.documents())
            d->editor()->clearModified();
        return 0;
    }

    QElapsedTimer t;
    t.start();
    TEditForm *bigDoc = openWhole(frame, big);
    bigDoc->editor()->viewport()->repaint();
    const double openMs = settleMs(t);
    TEditForm *smallDoc = frame.openFile(small);
    TEditForm *longDoc = frame.openFile(longLine);
    TEditForm *wrappedDoc = frame.openFile(wrappedLine);

    std::vector<double> endAnswered, endColoured;
    for (int round = 0; round < 3; ++round) {
        activate(frame, bigDoc);
        const auto [answered, coloured] = ctrlEndMs(bigDoc);
        endAnswered.push_back(answered);
        endColoured.push_back(coloured);
    }

    // The two pages in turn, a batch of keys each, so a change in the
    // machine's load touches both alike.
    std::vector<double> smallKeys, bigKeys, longKeys, wrappedKeys;
    constexpr int Rounds = 8;
    constexpr int KeysPerBatch = 25;
    for (int round = 0; round < Rounds; ++round) {
        for (auto [doc, out] : {std::pair{smallDoc, &smallKeys}, std::pair{bigDoc, &bigKeys}}) {
            activate(frame, doc);
            const std::vector<double> us = keystrokesUs(doc, KeysPerBatch);
            out->insert(out->end(), us.begin(), us.end());
        }
    }
    // Then the long lines, fewer keys, in turns likewise.
    constexpr int LongLineRounds = 4;
    for (int round = 0; round < LongLineRounds; ++round) {
        for (auto [doc, out] :
             {std::pair{longDoc, &longKeys}, std::pair{wrappedDoc, &wrappedKeys}}) {
            activate(frame, doc);
            const std::vector<double> us = keystrokesUs(doc, KeysPerBatch);
            out->insert(out->end(), us.begin(), us.end());
        }
    }
    // Spelling's share of a key in the long line: the same keys with it
    // turned off in the Spelling menu, then on again.
    const auto switchSpelling = [&] {
        QMenu *menu = longDoc->menuPlaceholder(QStringLiteral("Spelling"));
        if (!menu)
            return false;
        Q_EMIT menu->aboutToShow();
        QAction *toggle = menu->findChild<QAction *>(QStringLiteral("SpellAsYouType"));
        if (!toggle || !toggle->isEnabled())
            return false;
        toggle->trigger();
        QCoreApplication::processEvents();
        return true;
    };
    std::vector<double> longKeysUnspelt;
    if (spelling && switchSpelling()) {
        activate(frame, longDoc);
        for (int round = 0; round < LongLineRounds; ++round) {
            const std::vector<double> us = keystrokesUs(longDoc, KeysPerBatch);
            longKeysUnspelt.insert(longKeysUnspelt.end(), us.begin(), us.end());
        }
        switchSpelling();
    }

    // Writing help: the completion list after "<", and keys typed in a tag.
    std::vector<double> smallList, bigList, bigTypedOn, bigInTag;
    for (int round = 0; round < 4; ++round) {
        for (auto [doc, out] : {std::pair{smallDoc, &smallList}, std::pair{bigDoc, &bigList}}) {
            activate(frame, doc);
            const auto [shown, typedOn] = completionListUs(doc, 5);
            out->insert(out->end(), shown.begin(), shown.end());
            if (doc == bigDoc)
                bigTypedOn.insert(bigTypedOn.end(), typedOn.begin(), typedOn.end());
        }
        activate(frame, bigDoc);
        const std::vector<double> us = inTagKeystrokesUs(bigDoc, 10);
        bigInTag.insert(bigInTag.end(), us.begin(), us.end());
    }

    const auto verdict = [](double value, double goal) { return value <= goal ? "met" : "MISSED"; };
    const SpellChecking *bigSpelling = SpellChecking::of(bigDoc);
    std::printf("spelling as you type: %s\n",
                bigSpelling && bigSpelling->isActive()
                    ? qPrintable(QStringLiteral("on (%1)").arg(bigSpelling->language()))
                    : "off");
    std::printf("open 10 MB until shown and answering: %.0f ms\n", openMs);
    std::printf("Ctrl+End in 10 MB until the window answers: median %.1f ms (goal <= 50: %s)\n",
                median(endAnswered), verdict(median(endAnswered), 50));
    std::printf("Ctrl+End in 10 MB until the text shown is coloured: median %.0f ms\n",
                median(endColoured));
    const double keyGoalUs = 2000;
    std::printf("keystroke in 10 KB page:          median %6.0f us (goal <= 2000: %s)\n",
                median(smallKeys), verdict(median(smallKeys), keyGoalUs));
    std::printf("keystroke near the end of 10 MB:  median %6.0f us (goal <= 2000: %s)\n",
                median(bigKeys), verdict(median(bigKeys), keyGoalUs));
    std::printf("keystroke at the end of a 1 MB line: median %6.0f us (goal <= 2000: %s)\n",
                median(longKeys), verdict(median(longKeys), keyGoalUs));
    if (!longKeysUnspelt.empty())
        std::printf("the same, spelling off:              median %6.0f us (goal <= 2000: %s)\n",
                    median(longKeysUnspelt), verdict(median(longKeysUnspelt), keyGoalUs));
    std::printf("the same, wrapped (1,000,000 bytes): median %6.0f us (goal <= 2000: %s)\n",
                median(wrappedKeys), verdict(median(wrappedKeys), keyGoalUs));
    std::printf("(medians of %d keys in each page, typed in turns of %d per page; %d in each "
                "long line)\n",
                Rounds * KeysPerBatch, KeysPerBatch, LongLineRounds * KeysPerBatch);
    std::printf("completion list after \"<\" in 10 KB page: median %6.0f us, max %6.0f us (goal <= "
                "10000: %s)\n",
                median(smallList), *std::max_element(smallList.begin(), smallList.end()),
                verdict(*std::max_element(smallList.begin(), smallList.end()), 10000));
    std::printf("completion list after \"<\" in 10 MB page: median %6.0f us, max %6.0f us (goal <= "
                "10000: %s)\n",
                median(bigList), *std::max_element(bigList.begin(), bigList.end()),
                verdict(*std::max_element(bigList.begin(), bigList.end()), 10000));
    std::printf("keystroke while the list is open in 10 MB: median %6.0f us (goal <= 2000: %s)\n",
                median(bigTypedOn), verdict(median(bigTypedOn), keyGoalUs));
    std::printf("keystroke in a start tag of 10 MB (list and matching): median %6.0f us (goal <= "
                "2000: %s)\n",
                median(bigInTag), verdict(median(bigInTag), keyGoalUs));
    listKindRows(frame, bigDoc);

    if (bigSpelling && bigSpelling->isActive()) {
        // The page loaded again, so the checking starts over: the lines on
        // screen at once, the rest in idle slices while the window answers.
        activate(frame, bigDoc);
        QFile file(big);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(big));
        bigDoc->editor()->setBytes(file.readAll());
        QElapsedTimer idle;
        idle.start();
        double longestMs = 0;
        while (!bigSpelling->isIdle()) {
            QElapsedTimer ping;
            ping.start();
            bool answered = false;
            QTimer::singleShot(0, [&answered] { answered = true; });
            while (!answered)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            longestMs = std::max(longestMs, double(ping.nsecsElapsed()) / 1e6);
        }
        std::printf("spelling of a 10 MB page in idle time: done after %.1f s, the window "
                    "answering within %.1f ms at most meanwhile\n",
                    double(idle.nsecsElapsed()) / 1e9, longestMs);
    }

    if (huge) {
        const QString hugePath = write("huge.htm", generatePage(100 << 20));
        TEditForm *hugeDoc = openWhole(frame, hugePath);
        activate(frame, hugeDoc);
        std::vector<double> hugeEnd;
        for (int round = 0; round < 3; ++round)
            hugeEnd.push_back(ctrlEndMs(hugeDoc).first);
        std::printf("Ctrl+End in 100 MB until the window answers: median %.1f ms (goal <= 200: "
                    "%s)\n",
                    median(hugeEnd), verdict(median(hugeEnd), 200));
        hugeDoc->editor()->clearModified();
    }

    if (editorOnly) {
        for (TEditForm *d : frame.documents())
            d->editor()->clearModified();
        return 0;
    }
    previewSwitches(frame, smallDoc);
    liveView(frame, write("live_1mb.htm", generatePage(1 << 20)),
             write("live_100kb.htm", generatePage(100 << 10)), bigDoc);
    for (TEditForm *d : frame.documents())
        d->editor()->clearModified();
    return 0;
}
