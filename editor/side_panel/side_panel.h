#pragma once

#include "editor/side_panel/clip_book_tab.h"

#include <QObject>
#include <QPointer>

class BrowseTab;
class CustomTagsTab;
class FavouritesTab;
class QMdiSubWindow;
class SearchTab;
class TagsTab;
class TEditForm;
class TFrameForm;
class WeightTab;

// The document window's side panel: fills its "Leftside" tab widget with the
// eight helper tabs and keeps the clip book and custom tags in step with
// their files whenever the window becomes active.
class SidePanel : public QObject
{
    Q_OBJECT
public:
    explicit SidePanel(TEditForm *doc);
    ~SidePanel() override;

    static SidePanel *of(const TEditForm *doc);

    TagsTab *tagsTab() const { return m_tags; }
    BrowseTab *browseTab() const { return m_browse; }
    ClipBookTab *clipBookTab() const { return m_clipBook; }
    FavouritesTab *linkTab() const { return m_links; }
    FavouritesTab *emailTab() const { return m_emails; }
    SearchTab *searchTab() const { return m_search; }
    CustomTagsTab *customTagsTab() const { return m_customTags; }
    WeightTab *weightTab() const { return m_weight; }

    // Saves what is pending, then takes the files' current contents. Errors
    // go to the application's error dialog.
    void reloadFiles();

private:
    void activated(QMdiSubWindow *window);

    TEditForm *m_doc;
    TagsTab *m_tags = nullptr;
    BrowseTab *m_browse = nullptr;
    // Guarded: the tabs die with the window's widgets, before this object.
    QPointer<ClipBookTab> m_clipBook;
    FavouritesTab *m_links = nullptr;
    FavouritesTab *m_emails = nullptr;
    SearchTab *m_search = nullptr;
    CustomTagsTab *m_customTags = nullptr;
    WeightTab *m_weight = nullptr;
};

// "Paste From Clipbook".
void registerSidePanelCommands(TFrameForm &frame);
