#pragma once

#include <QString>

// Blocks built from lists the user collects: a client-side search engine, a
// drop-down list of links and a channel definition file.
namespace Pages {

// One "Add" of the search engine dialog: entry number n.
QString searchEntry(int n, const QString &description, const QString &keyword, const QString &url);
// The script header, the entries as collected and the fixed search script.
QString buildSearchEngine(const QString &entries);

// One "Add" of the link combo box dialog.
QString linkOption(const QString &url, const QString &description);
// The form around the options, the program's own link first and selected.
QString buildLinkCombobox(const QString &options);

inline constexpr char ChannelFileName[] = "quorrel_channel.cdf";

struct ChannelFields
{
    QString title;
    QString abstract;
    QString introduction;
    QString base;
    QString logo;
    QString icon;
};
QString buildChannelFile(const ChannelFields &fields);
// The link to the channel file inserted into the page.
QString channelLink();

} // namespace Pages
