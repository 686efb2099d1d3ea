#include "editor/live_preview/live_preview.h"

#include "editor/browser_module.h"
#include "editor/browser_view.h"
#include "editor/edit_form.h"
#include "editor/editor_control.h"
#include "editor/live_preview/live_view_rules.h"
#include "shell/frame_form.h"
#include "shell/settings_keys.h"
#include "shell/settings_store.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString CommandOpen = QStringLiteral("LivePreview");
const QString CommandBelow = QStringLiteral("LivePreviewBelow");
const QString CommandFollow = QStringLiteral("LivePreviewFollowCaret");

bool setting(const SettingKeys::Key &key)
{
    return SettingsStore::frameStore().readBool(QString::fromLatin1(key.name),
                                                qstrcmp(key.defaultValue, "1") == 0);
}

void setSetting(const SettingKeys::Key &key, bool on)
{
    SettingsStore::frameStore().writeBool(QString::fromLatin1(key.name), on);
}

void syncChecks(TEditForm *doc)
{
    if (QAction *a = doc->menuAction(CommandOpen))
        a->setChecked(LivePreview::of(doc) != nullptr);
    if (QAction *a = doc->menuAction(CommandBelow))
        a->setChecked(setting(SettingKeys::LivePreviewBelow));
    if (QAction *a = doc->menuAction(CommandFollow))
        a->setChecked(setting(SettingKeys::LivePreviewFollowCaret));
}

} // namespace

LivePreview *LivePreview::of(const TEditForm *doc)
{
    return doc ? doc->findChild<LivePreview *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void LivePreview::toggle(TEditForm *doc)
{
    if (LivePreview *live = of(doc)) {
        live->close();
        delete live;
    } else {
        auto *created = new LivePreview(doc);
        try {
            created->open();
        } catch (...) {
            delete created;
            syncChecks(doc);
            throw;
        }
    }
    syncChecks(doc);
}

LivePreview::LivePreview(TEditForm *doc) : QObject(doc), m_doc(doc)
{
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(RefreshDelayMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &LivePreview::refreshNow);
    m_caretTimer.setSingleShot(true);
    m_caretTimer.setInterval(RefreshDelayMs);
    connect(&m_caretTimer, &QTimer::timeout, this, &LivePreview::followCaret);
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &LivePreview::giveUp);
}

LivePreview::~LivePreview() = default;

void LivePreview::open()
{
    m_panel = new QWidget;
    m_panel->setObjectName(QStringLiteral("LivePreviewPanel"));
    m_panel->setAccessibleName(QStringLiteral("Live Preview"));
    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_message = new QLabel(m_panel);
    m_message->setObjectName(QStringLiteral("LivePreviewMessage"));
    m_message->setWordWrap(true);
    m_message->setMargin(4);
    m_message->hide();
    layout->addWidget(m_message);
    try {
        m_browser = createLiveBrowserView(m_panel);
    } catch (...) {
        delete m_panel;
        m_panel = nullptr;
        throw;
    }
    layout->addWidget(m_browser->widget(), 1);
    // The document window tears its widgets down before this object.
    connect(m_panel, &QObject::destroyed, this, [this] {
        m_browser = nullptr;
        m_loading = false;
        m_refreshTimer.stop();
        m_caretTimer.stop();
        m_watchdog.stop();
    });
    BrowserView::Events events;
    events.loadFinished = [this](bool ok) { loadFinished(ok); };
    events.navigationRefused = [this](const QUrl &url, bool clicked) {
        const QString shown = url.toDisplayString();
        showMessage(clicked ? QStringLiteral("Opened %1 in the web browser.").arg(shown)
                            : QStringLiteral("The page tried to go to %1; the live view stays on "
                                             "the page.")
                                  .arg(shown));
    };
    m_browser->setEvents(std::move(events));

    // The editor moves into a splitter that takes its place on the "Editor"
    // tab; the tab switch this would report is not one (the Preview tab
    // navigates on every switch).
    QTabWidget *pages = m_doc->pageControl();
    EditorControl *editor = m_doc->editor();
    const QSignalBlocker blocker(pages);
    const int index = pages->indexOf(editor);
    const bool current = pages->currentIndex() == index;
    const QString caption = pages->tabText(index);
    pages->removeTab(index);
    m_split = new QSplitter;
    m_split->setObjectName(QStringLiteral("LivePreviewSplitter"));
    m_split->setChildrenCollapsible(false);
    m_split->addWidget(editor);
    m_split->addWidget(m_panel);
    // Taken from the tab's stack, the editor may have been hidden with it.
    editor->show();
    pages->insertTab(index, m_split, caption);
    if (current)
        pages->setCurrentIndex(index);
    setBelow(setting(SettingKeys::LivePreviewBelow));
    // Read once: the caret moves on every key, the store reads its file.
    m_follow = setting(SettingKeys::LivePreviewFollowCaret);
    const QStringList sizes = SettingsStore::frameStore()
                                  .read(QString::fromLatin1(SettingKeys::LivePreviewSplitter.name))
                                  .split(QLatin1Char(','));
    if (sizes.size() == 2 && sizes[0].toInt() > 0 && sizes[1].toInt() > 0)
        m_split->setSizes({sizes[0].toInt(), sizes[1].toInt()});
    else { // half each: the editor's own size hint would take it all
        const int whole =
            m_split->orientation() == Qt::Horizontal ? pages->width() : pages->height();
        m_split->setSizes({qMax(whole / 2, 1), qMax(whole / 2, 1)});
    }
    connect(m_split, &QSplitter::splitterMoved, this, &LivePreview::saveSplitter);
    editor->setFocus();

    connect(editor, &QsciScintilla::textChanged, this, &LivePreview::textChanged);
    // The editor reports caret moves only through its update notification.
    connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if ((updated & QsciScintillaBase::SC_UPDATE_SELECTION) && m_browser && m_follow)
            m_caretTimer.start();
    });
    refreshNow();
}

void LivePreview::close()
{
    if (!m_split)
        return;
    saveSplitter();
    m_refreshTimer.stop();
    m_caretTimer.stop();
    m_watchdog.stop();
    QTabWidget *pages = m_doc->pageControl();
    EditorControl *editor = m_doc->editor();
    const QSignalBlocker blocker(pages);
    const int index = pages->indexOf(m_split);
    const bool current = pages->currentIndex() == index;
    const QString caption = pages->tabText(index);
    pages->removeTab(index);
    pages->insertTab(index, editor, caption);
    if (current)
        pages->setCurrentIndex(index);
    m_browser = nullptr;
    delete m_split;
    editor->setFocus();
}

void LivePreview::setBelow(bool below)
{
    if (m_split)
        m_split->setOrientation(below ? Qt::Vertical : Qt::Horizontal);
}

void LivePreview::setFollowCaret(bool follow)
{
    m_follow = follow;
    if (follow)
        followCaret();
}

void LivePreview::saveSplitter()
{
    if (!m_split)
        return;
    const QList<int> sizes = m_split->sizes();
    if (sizes.size() == 2 && sizes[0] > 0 && sizes[1] > 0)
        SettingsStore::frameStore().write(
            QString::fromLatin1(SettingKeys::LivePreviewSplitter.name),
            QStringLiteral("%1,%2").arg(sizes[0]).arg(sizes[1]));
}

void LivePreview::textChanged()
{
    if (!m_gaveUp)
        m_refreshTimer.start();
}

void LivePreview::refreshNow()
{
    if (!m_browser || m_gaveUp)
        return;
    // One load at a time: typing during a load asks for one more afterwards.
    if (m_loading) {
        m_pending = true;
        return;
    }
    m_loading = true;
    m_watchdog.start(LiveViewRules::loadLimitMs(m_doc->editor()->length(), !m_loadedOnce));
    if (!m_loadedOnce) {
        load();
        return;
    }
    // The position is read from the page as it is now, so a scroll by the
    // user since the last refresh is kept. A page that does not answer never
    // calls back, and the watchdog gives the view up.
    QPointer<LivePreview> self(this);
    m_browser->runJavaScript(LiveViewRules::readScrollScript(), [self](const QVariant &v) {
        // A page torn down answers every pending script with nothing.
        if (!self || !self->m_browser || !self->m_loading || !v.isValid())
            return;
        const QVariantList xy = v.toList();
        if (xy.size() == 2) {
            self->m_scrollX = xy[0].toDouble();
            self->m_scrollY = xy[1].toDouble();
            self->m_haveScroll = true;
        }
        self->load();
    });
}

void LivePreview::load()
{
    // What the last page did is no longer news; what this one does will be.
    if (m_message)
        m_message->hide();
    const QString name = m_doc->fileName();
    const QString path = name == TEditForm::Untitled
                             ? LiveViewRules::untitledBaseFolder() + QStringLiteral("/Untitled.htm")
                             : QFileInfo(name).absoluteFilePath();
    m_browser->showLiveContent(m_doc->editor()->bytes(), path);
}

void LivePreview::loadFinished(bool ok)
{
    if (!m_loading)
        return;
    m_watchdog.stop();
    m_loading = false;
    m_loadedOnce = true;
    if (m_haveScroll)
        m_browser->runJavaScript(LiveViewRules::restoreScrollScript(m_scrollX, m_scrollY), {});
    if (m_follow)
        followCaret();
    Q_EMIT refreshed(ok);
    if (m_pending) {
        m_pending = false;
        refreshNow();
    }
}

void LivePreview::followCaret()
{
    if (!m_browser || m_loading || !m_follow)
        return;
    EditorControl *editor = m_doc->editor();
    if (const auto element =
            LiveViewRules::elementAtCaret(editor->plainText(), editor->caretOffset()))
        m_browser->runJavaScript(LiveViewRules::scrollIntoViewScript(*element), {});
}

void LivePreview::giveUp()
{
    m_gaveUp = true;
    m_loading = false;
    m_pending = false;
    m_refreshTimer.stop();
    m_caretTimer.stop();
    if (m_browser) {
        // Its renderer may be busy for good; the view goes with it.
        QWidget *w = m_browser->widget();
        m_browser->setEvents({});
        m_browser = nullptr;
        w->hide();
        w->deleteLater();
    }
    showMessage(QStringLiteral("The page did not answer, so the live view stopped showing it. "
                               "Choose Live Preview twice to try again."));
}

void LivePreview::showMessage(const QString &text)
{
    if (!m_message)
        return;
    m_message->setText(text);
    m_message->show();
}

void registerLivePreviewCommands(TFrameForm &frame)
{
    CommandRegistry &r = frame.commands();
    r.add(CommandOpen, [](TEditForm *doc) {
        if (doc)
            LivePreview::toggle(doc);
    });
    r.add(CommandBelow, [&frame](TEditForm *) {
        const bool below = !setting(SettingKeys::LivePreviewBelow);
        setSetting(SettingKeys::LivePreviewBelow, below);
        for (TEditForm *doc : frame.findChildren<TEditForm *>()) {
            if (LivePreview *live = LivePreview::of(doc))
                live->setBelow(below);
            syncChecks(doc);
        }
    });
    r.add(CommandFollow, [&frame](TEditForm *) {
        const bool follow = !setting(SettingKeys::LivePreviewFollowCaret);
        setSetting(SettingKeys::LivePreviewFollowCaret, follow);
        for (TEditForm *doc : frame.findChildren<TEditForm *>()) {
            if (LivePreview *live = LivePreview::of(doc))
                live->setFollowCaret(follow);
            syncChecks(doc);
        }
    });
    // New windows show the settings as they are.
    QObject::connect(&frame, &TFrameForm::documentCountChanged, &frame, [&frame] {
        for (TEditForm *doc : frame.findChildren<TEditForm *>())
            syncChecks(doc);
    });
}
