#include "pages/page_dialogs.h"

#include "pages/templates.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using Tags::Control;
using Tags::Field;

namespace {

Tags::TagForm startForm()
{
    Field background{QStringLiteral("Background image"), Control::File, QStringLiteral("Edit2")};
    background.filter = QStringLiteral("All Files|*.*");
    return Tags::TagForm{
        ThtmlStart::dialogInfo(),
        {
            Field{QStringLiteral("Document Type"), Control::Combo, QStringLiteral("Com"),
                  Pages::startPageDocTypes()},
            Field{QStringLiteral("Title"), Control::Edit, QStringLiteral("Edit1")},
            background,
            Field{QStringLiteral("Background Color"), Control::Colour, QStringLiteral("c1")},
            Field{QStringLiteral("Text Color"), Control::Colour, QStringLiteral("c2")},
            Field{QStringLiteral("Link Color"), Control::Colour, QStringLiteral("c3")},
            Field{QStringLiteral("Visited Link Color"), Control::Colour, QStringLiteral("c4")},
            Field{QStringLiteral("Active Link Color"), Control::Colour, QStringLiteral("c5")},
        },
        {}};
}

QPointer<TTemplates1> &currentTemplates()
{
    static QPointer<TTemplates1> window;
    return window;
}

} // namespace

ThtmlStart::ThtmlStart(QWidget *parent) : TTagDialog(startForm(), parent)
{
    setMinimumWidth(520);
}

Tags::DialogInfo ThtmlStart::dialogInfo()
{
    return {QStringLiteral("ThtmlStart"), QStringLiteral("HTML Start"),
            QStringLiteral("Knap_Start")};
}

Pages::StartPageFields ThtmlStart::fields() const
{
    // The values come in the form's row order.
    const QStringList v = values();
    Pages::StartPageFields f;
    // Only a chosen item counts; text typed into the box is ignored.
    f.docType = static_cast<QComboBox *>(field(QStringLiteral("Com")))->currentIndex();
    f.title = v.value(1);
    f.background = v.value(2);
    f.backgroundColour = v.value(3);
    f.textColour = v.value(4);
    f.linkColour = v.value(5);
    f.visitedColour = v.value(6);
    f.activeColour = v.value(7);
    return f;
}

QString ThtmlStart::build() const
{
    return Pages::buildStartPage(fields());
}

TWizard::TWizard(const Pages::WizardInfo &info, QWidget *parent)
    : TTagDialog(info.dialog, parent), m_builder(info.build), m_pages(new QTabWidget(this))
{
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    for (const Pages::WizardPage &page : info.pages) {
        auto *sheet = new QWidget(m_pages);
        auto *grid = new QGridLayout(sheet);
        grid->setColumnStretch(1, 1);
        for (const Field &f : page.fields) {
            addField(f, grid);
            m_names.append(f.objectName);
        }
        m_pages->addTab(sheet, page.title);
    }
    body()->addWidget(m_pages);
    cancelButton()->setText(QStringLiteral("&Close"));
    setMinimumSize(560, 420);
}

Pages::WizardFields TWizard::fields() const
{
    const QStringList v = values();
    Pages::WizardFields out;
    for (qsizetype i = 0; i < m_names.size() && i < v.size(); ++i)
        out.insert(m_names[i], v[i]);
    return out;
}

QString TWizard::build() const
{
    return m_builder(fields());
}

TWizard1::TWizard1(QWidget *parent) : TWizard(Pages::homepageIndexWizard(), parent) {}
TWizard2::TWizard2(QWidget *parent) : TWizard(Pages::personalHomepageWizard(), parent) {}
TWizard3::TWizard3(QWidget *parent) : TWizard(Pages::companyHomepageWizard(), parent) {}

TTemplates1::TTemplates1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TTemplates1"));
    setWindowTitle(QStringLiteral("Templates"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    currentTemplates() = this;

    auto *root = new QVBoxLayout(this);
    auto *label1 = new QLabel(QStringLiteral("Please select a templates you want to use."), this);
    label1->setObjectName(QStringLiteral("Label1"));
    root->addWidget(label1);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setAccessibleName(QStringLiteral("Templates"));
    for (const QString &caption : Pages::templateCaptions())
        m_tree->addTopLevelItem(new QTreeWidgetItem(QStringList{caption}));
    m_tree->setCurrentItem(nullptr);
    label1->setBuddy(m_tree);
    root->addWidget(m_tree, 1);

    auto *label2 = new QLabel(QStringLiteral("Insert as:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    root->addWidget(label2);
    m_clearAll = new QRadioButton(QStringLiteral("Clear All"), this);
    m_clearAll->setObjectName(QStringLiteral("RadioButton1"));
    m_clearAll->setChecked(true);
    m_atCursor = new QRadioButton(QStringLiteral("At Mouse-cursor"), this);
    m_atCursor->setObjectName(QStringLiteral("RadioButton2"));
    root->addWidget(m_clearAll);
    root->addWidget(m_atCursor);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Button3"));
    for (QPushButton *b : {ok, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] {
        if (selectedCaption().isEmpty())
            return;
        Q_EMIT okClicked(m_clearAll->isChecked() ? QStringLiteral("Knap_Temp1")
                                                 : QStringLiteral("Knap_Temp"));
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(360, 420);
}

TTemplates1 *TTemplates1::current()
{
    return currentTemplates();
}

QString TTemplates1::selectedCaption() const
{
    const QList<QTreeWidgetItem *> selected = m_tree->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text(0);
}

bool TTemplates1::selectCaption(const QString &caption)
{
    const QList<QTreeWidgetItem *> found = m_tree->findItems(caption, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    m_tree->setCurrentItem(found.first());
    found.first()->setSelected(true);
    return true;
}
