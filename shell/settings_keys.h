#pragma once

#include "shell/maker.h"

#include <array>

// Every persisted key with its default, declared once. Each store-bound control
// names one of these instead of repeating the key string.
namespace SettingKeys {

struct Key
{
    const char *name;
    const char *defaultValue;
};

// Frame store: mirror of the start-up dialog's " Show on next startup" box.
inline constexpr Key Startup{"Startup", "1"};
// Frame store: the tag chooser's custom tag list (a file path).
inline constexpr Key TagChooserCustom{"TagChooser_Custom", ""};
// Frame store: the live view beside the editor: below it instead of beside,
// following the caret, and the splitter's two sizes ("editor,view").
inline constexpr Key LivePreviewBelow{"LivePreview_Below", "0"};
inline constexpr Key LivePreviewFollowCaret{"LivePreview_FollowCaret", "1"};
inline constexpr Key LivePreviewSplitter{"LivePreview_Splitter", ""};

// Frame store: writing help in the editor, each "1" or "0".
inline constexpr Key CompleteAsYouType{"CompleteAsYouType", "1"};
inline constexpr Key CloseTags{"CloseTags", "1"};
inline constexpr Key CompleteEndTags{"CompleteEndTags", "1"};
inline constexpr Key MatchTags{"MatchTags", "1"};
inline constexpr Key LowerCaseTags{"LowerCaseTags", "0"};
inline constexpr Key ReopenDocuments{"ReopenDocuments", "1"};
// Frame store: File > Recent Files, newest first, one path a line.
inline constexpr Key RecentFiles{"RecentFiles", ""};
// Frame store: the documents open at the last exit, "caret line<TAB>path" a line.
inline constexpr Key LastSession{"LastSession", ""};
// Frame store: the page check and Tidy Up.
inline constexpr Key CheckOnSave{"CheckOnSave", "0"};
inline constexpr Key CheckIgnore{"CheckIgnore", ""}; // message kinds not reported
inline constexpr Key TidyIndent{"TidyIndent", "2"};  // spaces per level
inline constexpr Key TidyWrap{"TidyWrap", "80"};     // line length, 0 never wraps
inline constexpr Key CheckFolder{"CheckFolder", ""}; // the folder last checked
// Frame store: spelling checked as the user types, and the dictionary used
// for pages that declare no language of their own (empty: the first one).
inline constexpr Key SpellAsYouType{"SpellAsYouType", "1"};
inline constexpr Key SpellDictionary{"SpellDictionary", ""};

// Document store (section "TagChooser"): the side panel's favourites. Every
// document window reads them when it opens and writes them as they change.
struct Favourite
{
    Key description;
    Key address;
};

inline constexpr std::array<Favourite, 4> LinkFavourites{{
    {{"desc1", Maker::HomePageTitle}, {"url1", Maker::HomePage}},
    {{"desc2", ""}, {"url2", ""}},
    {{"desc3", ""}, {"url3", ""}},
    {{"desc4", ""}, {"url4", ""}},
}};

inline constexpr std::array<Favourite, 4> EmailFavourites{{
    {{"desc5", "Mail Tormlund about Pagelorn"}, {"email1", Maker::Email}},
    {{"desc6", ""}, {"email2", ""}},
    {{"desc7", ""}, {"email3", ""}},
    {{"desc8", ""}, {"email4", ""}},
}};

// Window-position store (section "position"): six keys per window class,
// each the class name followed by one of these.
namespace Position {
inline constexpr char Width[] = "_Width";
inline constexpr char Height[] = "_Height";
inline constexpr char Top[] = "_Top";
inline constexpr char Left[] = "_Left";
inline constexpr char Visible[] = "_Visible";
inline constexpr char WindowState[] = "_WindowState";
} // namespace Position

// Toolbar-layout store (section: the frame's class name followed by the bar's
// name). "Button" is followed by 1, 2, ... for each visible button.
namespace Toolbar {
inline constexpr char Section[] = "TFrameFormSpeedBar1";
inline constexpr char Position[] = "Position";
inline constexpr char Width[] = "Width";
inline constexpr char Version[] = "Version";
inline constexpr char PixelsPerInch[] = "PixelsPerInch";
inline constexpr char BtnWidth[] = "BtnWidth";
inline constexpr char BtnHeight[] = "BtnHeight";
inline constexpr char Button[] = "Button";
inline constexpr char Count[] = "Count";
} // namespace Toolbar

} // namespace SettingKeys
