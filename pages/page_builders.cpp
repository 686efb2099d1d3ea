#include "pages/page_builders.h"

#include "editor/document_text.h"
#include "shell/maker.h"

using Tags::Control;
using Tags::Field;

namespace Pages {

namespace {

const QString AllFiles = QStringLiteral("All Files|*.*");

QString pageTemplate(const char *name)
{
    return DocumentText::resourceText(QStringLiteral(":/pages/%1").arg(QLatin1String(name)));
}

Field edit(const char *label, const QString &objectName)
{
    return Field{QString::fromLatin1(label), Control::Edit, objectName};
}

Field memo(const char *label, const QString &objectName)
{
    return Field{QString::fromLatin1(label), Control::Memo, objectName};
}

Field file(const char *label, const QString &objectName)
{
    Field f{QString::fromLatin1(label), Control::File, objectName};
    f.filter = AllFiles;
    return f;
}

QString name(const char *objectName)
{
    return QString::fromLatin1(objectName);
}

} // namespace

QString fillTemplate(const QString &templ, const QHash<QString, QString> &values)
{
    QString out;
    out.reserve(templ.size());
    qsizetype pos = 0;
    while (pos < templ.size()) {
        const qsizetype open = templ.indexOf(QLatin1String("%{"), pos);
        const qsizetype close = open < 0 ? -1 : templ.indexOf(u'}', open + 2);
        if (close < 0) {
            out += QStringView(templ).mid(pos);
            break;
        }
        out += QStringView(templ).mid(pos, open - pos);
        out += values.value(templ.mid(open + 2, close - open - 2));
        pos = close + 1;
    }
    return out;
}

QStringList startPageDocTypes()
{
    QStringList types = DocumentText::resourceText(QStringLiteral(":/pages/document_types.txt"))
                            .split(QLatin1String("\r\n"));
    while (!types.isEmpty() && types.last().isEmpty())
        types.removeLast();
    return types;
}

QString buildStartPage(const StartPageFields &f)
{
    const QStringList types = startPageDocTypes();
    const QHash<QString, QString> values{
        {name("doctype"),
         f.docType >= 0 && f.docType < types.size() ? types[f.docType] : QString()},
        {name("title"), f.title},
        {name("background"), f.background},
        {name("c1"), f.backgroundColour},
        {name("c2"), f.textColour},
        {name("c3"), f.linkColour},
        {name("c4"), f.visitedColour},
        {name("c5"), f.activeColour},
    };
    return fillTemplate(pageTemplate("start_page.txt"), values);
}

QString buildHomepageIndex(const WizardFields &fields)
{
    WizardFields values = fields;
    values.insert(name("homepage"), QString::fromLatin1(Maker::HomePage));
    return fillTemplate(pageTemplate("wizard_index.txt"), values);
}

QString buildPersonalHomepage(const WizardFields &fields)
{
    return fillTemplate(pageTemplate("wizard_personal.txt"), fields);
}

QString buildCompanyHomepage(const WizardFields &fields)
{
    return fillTemplate(pageTemplate("wizard_company.txt"), fields);
}

WizardInfo homepageIndexWizard()
{
    static const char *const Ordinals[] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
    WizardInfo w{{name("TWizard1"), name("Wizard - Homepage Index"), name("Knap_wizard1")},
                 {},
                 buildHomepageIndex};
    w.pages.append({name("Page 1"),
                    {edit("Title", name("Page1_title")), file("Logo", name("Page1_Logo")),
                     edit("Heading for introduction", name("Page1_Heading")),
                     memo("Introduction", name("Page1_Introduction"))}});
    for (int n = 2; n <= 7; ++n) {
        const QString p = QStringLiteral("Page%1_").arg(n);
        const QByteArray imageLabel =
            QByteArrayLiteral("Image/Link to ") + Ordinals[n - 2] + QByteArrayLiteral(" page");
        w.pages.append(
            {QStringLiteral("Page %1").arg(n),
             {file(imageLabel.constData(), p + name("image")),
              memo("Description of page", p + name("description")), edit("URL", p + name("url")),
              edit("Description", p + name("urldescription"))}});
    }
    w.pages.append(
        {name("Page 8"),
         {edit("Heading for afterword", name("Page8_heading")),
          memo("Afterword:", name("Page8_afterword")), edit("Email", name("Page8_email")),
          edit("Email Description", name("Page8_emaildescription"))}});
    return w;
}

WizardInfo personalHomepageWizard()
{
    WizardInfo w{{name("TWizard2"), name("Wizard - Personal Homepage"), name("Knap_wizard2")},
                 {},
                 buildPersonalHomepage};
    w.pages = {
        {name("Page 1"),
         {edit("Your name", name("Name")), memo("About you", name("About")),
          file("Your photo", name("Photo"))}},
        {name("Page 2"),
         {edit("You first interest", name("Interest1")),
          memo("Description", name("Interest1Description")),
          edit("You second interest", name("Interest2")),
          memo("Description", name("Interest2Description"))}},
        {name("Page 3"),
         {edit("You first hobby", name("Hobby1")), memo("Description", name("Hobby1Description")),
          edit("You second hobby", name("Hobby2")),
          memo("Description", name("Hobby2Description"))}},
        {name("Page 4"),
         {memo("Your address", name("Address")), edit("Your Email", name("Email")),
          edit("Description of email link", name("EmailDescription")),
          edit("Your Homepage", name("Homepage")),
          edit("Description of homepage link", name("HomepageDescription")),
          memo("Comment", name("Comment"))}},
        {name("Page 5"),
         {edit("Hot link 1", name("HotLink1")), edit("Description 1", name("HotDescription1")),
          edit("Hot link 2", name("HotLink2")), edit("Description 2", name("HotDescription2")),
          edit("Hot link 3", name("HotLink3")), edit("Description 3", name("HotDescription3"))}},
    };
    return w;
}

WizardInfo companyHomepageWizard()
{
    WizardInfo w{{name("TWizard3"), name("Wizard - Company"), name("Knap_wizard3")},
                 {},
                 buildCompanyHomepage};
    w.pages = {
        {name("Page 1"),
         {edit("Company name", name("CompanyName")), file("Logo", name("Logo")),
          memo("Company description", name("CompanyDescription"))}},
        {name("Page 2"),
         {edit("Product name", name("ProductName")), edit("Price", name("Price")),
          edit("Product code", name("ProductCode")),
          memo("Description of product", name("ProductDescription")),
          file("Image of product", name("ProductImage"))}},
        {name("Page 3"),
         {edit("Company address", name("Address")), edit("Telephone number", name("Telephone")),
          edit("Fax number", name("Fax")), edit("Email address", name("Email"))}},
    };
    return w;
}

} // namespace Pages
