#include "pages/templates.h"

#include "editor/document_text.h"

#include <algorithm>

namespace Pages {

namespace {

struct Template
{
    const char *caption;
    const char *file;
};

// In lookup order.
const Template Catalogue[] = {
    {"Press Releases", "press_releases.htm"},
    {"Employee Directoy", "employee_directory.htm"},
    {"FAQ", "faq.htm"},
    {"Feedback", "feedback.htm"},
    {"Glossary", "glossary.htm"},
    {"Guestbook", "guestbook.htm"},
    {"Hotlist", "hotlist.htm"},
    {"Normal", "normal.htm"},
    {"Office Directory", "office_directory.htm"},
    {"Product Description", "product_description.htm"},
    {"Registration Form", "registration_form.htm"},
};

} // namespace

QStringList templateLookupOrder()
{
    QStringList names;
    for (const Template &t : Catalogue)
        names.append(QString::fromLatin1(t.caption));
    return names;
}

QStringList templateCaptions()
{
    QStringList names = templateLookupOrder();
    std::sort(names.begin(), names.end());
    return names;
}

QString templateText(const QString &caption)
{
    for (const Template &t : Catalogue) {
        if (caption == QLatin1String(t.caption)) {
            QString text = DocumentText::resourceText(
                QStringLiteral(":/pages/templates/%1").arg(QLatin1String(t.file)));
            if (!text.isEmpty() && !text.endsWith(QLatin1String("\r\n")))
                text += QLatin1String("\r\n");
            return text;
        }
    }
    return {};
}

} // namespace Pages
