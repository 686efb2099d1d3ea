#pragma once

#include <QList>
#include <QString>

// The two DHTML sample libraries: their samples in the order the dialogs list
// them. A sample's text is stored under :/dhtml/ and inserted unchanged.
namespace Dhtml {

struct Sample
{
    QString caption;
    QString file; // under :/dhtml/
};

QList<Sample> samples1();
QList<Sample> samples2();

// The sample's text, its lines each followed by CR LF.
QString sampleText(const Sample &sample);

} // namespace Dhtml
