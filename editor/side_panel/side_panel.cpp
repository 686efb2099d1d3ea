#include "editor/side_panel/side_panel.h"

#include "editor/edit_form.h"
#include "editor/side_panel/browse_tab.h"
#include "editor/side_panel/clip_book_tab.h"
#include "editor/side_panel/custom_tags_tab.h"
#include "editor/side_panel/favourites_tab.h"
#include "editor/side_panel/search_tab.h"
#include "editor/side_panel/tags_tab.h"
#include "editor/side_panel/weight_tab.h"
#include "shell/error_dialog.h"
#include "shell/frame_form.h"
#include "shell/settings_store.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QTabWidget>

namespace {

// Forms taller than the panel scroll instead of squeezing their fields.
QWidget *scrolled(QWidget *page)
{
    auto *area = new QScrollArea;
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return area;
}

} // namespace

SidePanel::SidePanel(TEditForm *doc) : QObject(doc), m_doc(doc)
{
    setObjectName(QStringLiteral("SidePanel"));
    QTabWidget *tabs = doc->leftSide();
    QLineEdit *relay = doc->tagRelay();
    SettingsStore *store = &SettingsStore::documentStore();

    m_tags = new TagsTab(relay);
    m_browse = new BrowseTab(doc);
    m_clipBook = new ClipBookTab(doc);
    m_links = new FavouritesTab(FavouritesTab::Kind::Link, doc, store);
    m_emails = new FavouritesTab(FavouritesTab::Kind::Email, doc, store);
    m_search = new SearchTab(doc);
    m_customTags = new CustomTagsTab(relay);
    m_weight = new WeightTab(doc);

    tabs->setUsesScrollButtons(true);
    tabs->addTab(m_tags, QStringLiteral("Tags"));
    tabs->addTab(m_browse, QStringLiteral("Browse"));
    tabs->addTab(m_clipBook, QStringLiteral("ClipBook"));
    tabs->addTab(scrolled(m_links), QStringLiteral("Link"));
    tabs->addTab(scrolled(m_emails), QStringLiteral("Email"));
    tabs->addTab(m_search, QStringLiteral("Search"));
    tabs->addTab(m_customTags, QStringLiteral("Custom Tags"));
    tabs->addTab(scrolled(m_weight), QStringLiteral("Document Weight"));

    if (TFrameForm *frame = doc->frame())
        connect(frame->mdiArea(), &QMdiArea::subWindowActivated, this, &SidePanel::activated);
    reloadFiles();
}

SidePanel::~SidePanel() = default;

SidePanel *SidePanel::of(const TEditForm *doc)
{
    return doc ? doc->findChild<SidePanel *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void SidePanel::activated(QMdiSubWindow *window)
{
    if (window && window->widget() == m_doc)
        reloadFiles();
}

void SidePanel::reloadFiles()
{
    // Another window's unsaved typing must reach the file before we read it.
    if (TFrameForm *frame = m_doc->frame())
        for (TEditForm *other : frame->documents())
            if (SidePanel *panel = of(other); panel && panel->m_clipBook)
                panel->m_clipBook->flush();
    try {
        m_customTags->reload();
    } catch (...) {
        TErrorDialog::reportCurrentException(QStringLiteral("FormActivate"));
    }
    try {
        m_clipBook->reload();
    } catch (...) {
        TErrorDialog::reportCurrentException(QStringLiteral("FormActivate"));
    }
}

void registerSidePanelCommands(TFrameForm &frame)
{
    frame.commands().add(QStringLiteral("PasteFromClipbook"), [](TEditForm *doc) {
        if (SidePanel *panel = SidePanel::of(doc))
            panel->clipBookTab()->insertIntoDocument();
    });
}
