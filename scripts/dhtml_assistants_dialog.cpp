#include "scripts/dhtml_assistants_dialog.h"

#include "editor/browser_module.h"
#include "editor/browser_view.h"
#include "editor/document_text.h"
#include "editor/editor_control.h"
#include "scripts/dhtml_assistants.h"
#include "shell/app_paths.h"
#include "shell/error_dialog.h"
#include "shell/errors.h"
#include "tags/tag_controls.h"
#include "tags/tag_form.h"
#include "tags/text_tags.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

TDhtmlAssistant::TDhtmlAssistant(const QString &className, const QString &caption,
                                 const QString &description, Dhtml::HandOver handOver,
                                 QWidget *parent)
    : QDialog(parent), m_handOver(std::move(handOver))
{
    setObjectName(className);
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *root = new QVBoxLayout(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    root->addWidget(m_pages, 1);

    auto *code = new QWidget;
    m_codeLayout = new QVBoxLayout(code);
    if (!description.isEmpty()) {
        auto *title = new QLabel(QStringLiteral("Description:"), code);
        auto *text = new QLabel(description, code);
        text->setObjectName(QStringLiteral("Description"));
        text->setWordWrap(true);
        text->setTextFormat(Qt::PlainText);
        title->setBuddy(text);
        m_codeLayout->addWidget(title);
        m_codeLayout->addWidget(text);
    }
    m_grid = new QGridLayout;
    m_grid->setColumnStretch(1, 1);
    m_codeLayout->addLayout(m_grid);
    m_pages->addTab(code, QStringLiteral("The Code"));

    m_previewPage = new QWidget;
    auto *previewLayout = new QVBoxLayout(m_previewPage);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    m_pages->addTab(m_previewPage, QStringLiteral("Preview"));

    m_source = Dhtml::makeScriptEditor(nullptr, true);
    m_source->setAccessibleName(QStringLiteral("Source"));
    m_pages->addTab(m_source, QStringLiteral("Source"));
    connect(m_pages, &QTabWidget::currentChanged, this, &TDhtmlAssistant::tabChanged);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("OkButton"));
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    m_close->setToolTip(QStringLiteral("Close this dialog"));
    m_close->setStatusTip(QStringLiteral("Close this dialog"));
    for (QPushButton *b : {m_ok, m_close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TDhtmlAssistant::confirm);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 500);
}

TDhtmlAssistant::~TDhtmlAssistant() = default;

QLineEdit *TDhtmlAssistant::addEdit(const QString &label, const QString &objectName,
                                    const QString &initial)
{
    auto *edit = new QLineEdit(initial, this);
    edit->setObjectName(objectName);
    Dhtml::addRow(m_grid, label, edit);
    return edit;
}

void TDhtmlAssistant::addAddressRow(const QString &label)
{
    auto *address = new QWidget(this);
    auto *row = new QHBoxLayout(address);
    row->setContentsMargins(0, 0, 0, 0);
    auto *url = new QLineEdit(address);
    url->setObjectName(QStringLiteral("Edit2"));
    auto *box = new QComboBox(this);
    box->setObjectName(QStringLiteral("Url"));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->addItems(Tags::urlSchemes());
    box->setAccessibleName(QStringLiteral("Scheme"));
    m_schemeBoxes.append(box);
    row->addWidget(box);
    row->addWidget(url, 1);
    Dhtml::addRow(m_grid, label, address, url);
}

QString TDhtmlAssistant::fieldText(const QString &objectName) const
{
    QWidget *w = findChild<QWidget *>(objectName);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *box = qobject_cast<QComboBox *>(w))
        return box->currentText();
    if (auto *spin = qobject_cast<TSpinEdit *>(w))
        return spin->text();
    if (auto *file = qobject_cast<TFileEdit *>(w))
        return file->text();
    if (auto *colour = qobject_cast<TColourEdit *>(w))
        return colour->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
        return memoFieldText(memo);
    return {};
}

void TDhtmlAssistant::showEvent(QShowEvent *e)
{
    // Each opening starts from the first scheme, as the link dialog does.
    for (QComboBox *box : m_schemeBoxes)
        box->setCurrentIndex(0);
    allowAnyLength(this);
    QDialog::showEvent(e);
}

bool TDhtmlAssistant::regenerate()
{
    ++m_regenerations;
    Dhtml::setEditorText(m_source, generate());
    const QString path = AppPaths::dhtmlTestFile();
    try {
        try {
            AppPaths::writePrivateFile(path, m_source->bytes());
        } catch (const FileError &) {
            throw FileError(QStringLiteral("Cannot create file %1").arg(path));
        }
    } catch (...) {
        TErrorDialog::reportCurrentException(windowTitle());
        return false;
    }
    return true;
}

void TDhtmlAssistant::tabChanged()
{
    if (regenerate())
        showPreview();
}

void TDhtmlAssistant::showPreview()
{
    // The web engine starts only once the preview is looked at; after that
    // the browser follows every regeneration.
    if (!m_browser && m_pages->currentWidget() != m_previewPage)
        return;
    if (!m_browser) {
        try {
            m_browser = createBrowserView(m_previewPage);
        } catch (...) {
            TErrorDialog::reportCurrentException(windowTitle());
            return;
        }
        m_browser->widget()->setObjectName(QStringLiteral("WebBrowser1"));
        m_browser->widget()->setAccessibleName(QStringLiteral("Preview"));
        m_browser->setEvents({{}, [this](bool ok) { Q_EMIT previewLoaded(ok); }});
        m_previewPage->layout()->addWidget(m_browser->widget());
    }
    m_browser->navigate(QUrl::fromLocalFile(AppPaths::dhtmlTestFile()));
}

void TDhtmlAssistant::confirm()
{
    if (!regenerate())
        return;
    m_handOver(m_source->plainText());
    accept();
}

// ---- the six assistants -----------------------------------------------------

TDHTML_Bookmark::TDHTML_Bookmark(Dhtml::HandOver handOver, QWidget *parent)
    : TDhtmlAssistant(QStringLiteral("TDHTML_Bookmark"),
                      QStringLiteral("DHTML Assistant - Bookmark"),
                      QStringLiteral("A script that lets the visitor add your page to the "
                                     "favorites\r\nby clicking a link."),
                      std::move(handOver), parent)
{
    addEdit(QStringLiteral("The text the user will click on to activate this script"),
            QStringLiteral("Edit1"));
    addAddressRow(QStringLiteral("Bookmark URL"));
    addEdit(QStringLiteral("Bookmark Title"), QStringLiteral("Edit3"));
    codeLayout()->addStretch(1);
}

QString TDHTML_Bookmark::generate() const
{
    return Dhtml::buildBookmark(
        {fieldText(QStringLiteral("Edit1")), fieldText(QStringLiteral("Url")),
         fieldText(QStringLiteral("Edit2")), fieldText(QStringLiteral("Edit3"))});
}

TDHTML_Button::TDHTML_Button(Dhtml::HandOver handOver, QWidget *parent)
    : TDhtmlAssistant(QStringLiteral("TDHTML_Button"),
                      QStringLiteral("DHTML Assistant - Color Button"),
                      QStringLiteral("A script that makes any form button change background "
                                     "color\r\nas the mouse moves over it."),
                      std::move(handOver), parent)
{
    const std::pair<const char *, const char *> colours[] = {{"Button Start Color", "color"},
                                                             {"OnMouseover Color", "Color1"},
                                                             {"OnMouseout Color", "Color2"}};
    for (const auto &[label, name] : colours) {
        auto *field = new TColourEdit(&lastColour(), this);
        field->setObjectName(QString::fromLatin1(name));
        Dhtml::addRow(fieldGrid(), QString::fromLatin1(label), field);
    }
    addEdit(QStringLiteral("Button Caption"), QStringLiteral("Edit1"));
    addAddressRow(QStringLiteral("Button URL"));
    codeLayout()->addStretch(1);
}

QString TDHTML_Button::generate() const
{
    return Dhtml::buildColorButton(
        {fieldText(QStringLiteral("color")), fieldText(QStringLiteral("Color1")),
         fieldText(QStringLiteral("Color2")), fieldText(QStringLiteral("Edit1")),
         fieldText(QStringLiteral("Url")), fieldText(QStringLiteral("Edit2"))});
}

TDHTML_Marquee::TDHTML_Marquee(Dhtml::HandOver handOver, QWidget *parent)
    : TDhtmlAssistant(QStringLiteral("TDHTML_Marquee"), QStringLiteral("DHTML Assistant - Marquee"),
                      QStringLiteral("A script that scrolls your text through a box, in "
                                     "every browser."),
                      std::move(handOver), parent)
{
    const Dhtml::MarqueeFields defaults;
    const std::tuple<const char *, const char *, QString> spins[] = {
        {"Marquee's width (in pixels)", "Width", defaults.width},
        {"Marquee's height (in pixels, only to NS)", "Height", defaults.height},
        {"Marquee's scroll speed (larger is faster)", "Speed", defaults.speed}};
    for (const auto &[label, name, initial] : spins) {
        auto *spin = new TSpinEdit(this);
        spin->setObjectName(QString::fromLatin1(name));
        spin->setRange(0, Dhtml::MarqueeMaximum);
        spin->setText(initial);
        Dhtml::addRow(fieldGrid(), QString::fromLatin1(label), spin);
    }
    addEdit(QStringLiteral("Marquee's contents"), QStringLiteral("Contents"));
    codeLayout()->addStretch(1);
}

QString TDHTML_Marquee::generate() const
{
    return Dhtml::buildMarquee(
        {fieldText(QStringLiteral("Width")), fieldText(QStringLiteral("Height")),
         fieldText(QStringLiteral("Speed")), fieldText(QStringLiteral("Contents"))});
}

void TDhtmlItemAssistant::addItemGroup()
{
    m_items = new QPlainTextEdit(this);
    m_items->setObjectName(QStringLiteral("Memo3"));
    m_items->setTabChangesFocus(true);
    Dhtml::addRow(fieldGrid(), QStringLiteral("Items"), m_items);
    fieldGrid()->setRowStretch(fieldGrid()->rowCount() - 1, 1);

    auto *group = new QGroupBox(QStringLiteral("New item"), this);
    auto *grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    m_url = new QLineEdit(QString::fromLatin1(Dhtml::ItemUrlDefault), group);
    m_url->setObjectName(QStringLiteral("Edit1"));
    Dhtml::addRow(grid, QStringLiteral("URL"), m_url);
    m_description = new QLineEdit(group);
    m_description->setObjectName(QStringLiteral("Edit2"));
    Dhtml::addRow(grid, QStringLiteral("Description"), m_description);
    m_addItem = new QPushButton(QStringLiteral("Add Item"), group);
    m_addItem->setObjectName(QStringLiteral("AddItem"));
    m_addItem->setAutoDefault(false);
    grid->addWidget(m_addItem, grid->rowCount(), 1, Qt::AlignRight);
    codeLayout()->addWidget(group);
    connect(m_addItem, &QPushButton::clicked, this, &TDhtmlItemAssistant::addItem);
}

void TDhtmlItemAssistant::addItem()
{
    m_items->appendPlainText(itemLine(m_url->text(), m_description->text()));
    m_url->setText(QString::fromLatin1(Dhtml::ItemUrlDefault));
    m_description->clear();
}

QString TDhtmlItemAssistant::items() const
{
    return memoFieldText(m_items);
}

TDHTML_Menu::TDHTML_Menu(Dhtml::HandOver handOver, QWidget *parent)
    : TDhtmlItemAssistant(QStringLiteral("TDHTML_Menu"),
                          QStringLiteral("DHTML Assistant - Menu Builder"), {}, std::move(handOver),
                          parent)
{
    auto *image = new TFileEdit(QStringLiteral("All Files|*.*"), this);
    image->setObjectName(QStringLiteral("AHMFileLookup1"));
    Dhtml::addRow(fieldGrid(), QStringLiteral("Image"), image);
    addItemGroup();
}

QString TDHTML_Menu::generate() const
{
    return Dhtml::buildMenu({fieldText(QStringLiteral("AHMFileLookup1")), items()});
}

QString TDHTML_Menu::itemLine(const QString &url, const QString &description)
{
    return Dhtml::menuItem(url, description);
}

TDHTML_DropdownMenu::TDHTML_DropdownMenu(Dhtml::HandOver handOver, QWidget *parent)
    : TDhtmlItemAssistant(QStringLiteral("TDHTML_DropdownMenu"),
                          QStringLiteral("DHTML Assistant - Faded DropDown Menu"), {},
                          std::move(handOver), parent)
{
    addEdit(QStringLiteral("Text"), QStringLiteral("Edit3"));
    addItemGroup();
}

QString TDHTML_DropdownMenu::generate() const
{
    return Dhtml::buildFadedMenu({fieldText(QStringLiteral("Edit3")), items()});
}

QString TDHTML_DropdownMenu::itemLine(const QString &url, const QString &description)
{
    return Dhtml::fadedMenuItem(++m_counter, url, description);
}

TDHTML_Tooltip::TDHTML_Tooltip(Dhtml::HandOver handOver, QWidget *parent)
    : TDhtmlAssistant(QStringLiteral("TDHTML_Tooltip"),
                      QStringLiteral("DHTML Assistant - Tool Tip"), {}, std::move(handOver), parent)
{
    addEdit(QStringLiteral("URL"), QStringLiteral("Edit1"),
            QString::fromLatin1(Dhtml::ItemUrlDefault));
    addEdit(QStringLiteral("Description"), QStringLiteral("Edit2"));
    addEdit(QStringLiteral("Tool Tip"), QStringLiteral("Edit3"));
    codeLayout()->addStretch(1);
}

QString TDHTML_Tooltip::generate() const
{
    return Dhtml::buildTooltip({fieldText(QStringLiteral("Edit1")),
                                fieldText(QStringLiteral("Edit2")),
                                fieldText(QStringLiteral("Edit3"))});
}
