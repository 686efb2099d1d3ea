#pragma once

#include "tags/tag_form.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Whole pages built from a handful of fields: the HTML start page and the
// three homepage wizards. The page texts are resource templates; builders
// only fill them in.
namespace Pages {

// Replaces every "%{name}" in templ by values[name] (empty when absent), in
// one pass: a value is never scanned for placeholders itself.
QString fillTemplate(const QString &templ, const QHash<QString, QString> &values);

// The HTML start page.
struct StartPageFields
{
    int docType = -1; // index into startPageDocTypes(); -1 when none was chosen
    QString title;
    QString background;
    QString backgroundColour; // c1
    QString textColour;       // c2
    QString linkColour;       // c3
    QString visitedColour;    // c4
    QString activeColour;     // c5
};
QStringList startPageDocTypes();
QString buildStartPage(const StartPageFields &fields);

// A wizard's fields by object name, as its pages collect them. Multi-line
// texts come with CR LF breaks and no trailing one.
using WizardFields = QHash<QString, QString>;

struct WizardPage
{
    QString title;
    QList<Tags::Field> fields;
};

struct WizardInfo
{
    Tags::DialogInfo dialog;
    QList<WizardPage> pages;
    QString (*build)(const WizardFields &);
};

QString buildHomepageIndex(const WizardFields &fields);
QString buildPersonalHomepage(const WizardFields &fields);
QString buildCompanyHomepage(const WizardFields &fields);

WizardInfo homepageIndexWizard();
WizardInfo personalHomepageWizard();
WizardInfo companyHomepageWizard();

} // namespace Pages
