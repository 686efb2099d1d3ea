#pragma once

#include <QList>
#include <QString>

// The catalogues of the sample dialogs: the six JavaScript sample libraries,
// the VB Script builder's samples and the ASP samples' tabs.
namespace Scripts {

struct SampleLibrary
{
    QString className; // one current instance per class
    QString caption;
    QString openCommand;  // the Script menu's command
    QString buildCommand; // the frame's hidden command that inserts
    QString folder;       // under resources/scripts
};

struct Sample
{
    QString caption;
    QString file; // under resources/scripts
};

QList<SampleLibrary> sampleLibraries();
// A library's samples, in the dialog's order.
QList<Sample> librarySamples(const SampleLibrary &library);
QList<Sample> vbScriptSamples();

struct AspSampleTab
{
    QString caption;
    QString insertCaption;
    QString codeFile;    // step 1
    QString saveCaption; // empty: the tab has no step 2
    QString saveFilter;  // "Text Files|*.txt"
    QString proposedName;
    QString saveFile;
};
QList<AspSampleTab> aspSampleTabs();

} // namespace Scripts
