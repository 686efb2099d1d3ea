#include "tags/tag_chooser.h"

#include "shell/app_paths.h"
#include "shell/frame_form.h"
#include "tags/tag_controls.h"
#include "tags/tag_list.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

QPointer<TTagchooser> &chooserInstance()
{
    static QPointer<TTagchooser> chooser;
    return chooser;
}

QTreeWidget *makeTree(const QString &objectName, const QString &accessibleName, QWidget *parent)
{
    auto *tree = new QTreeWidget(parent);
    tree->setObjectName(objectName);
    tree->setAccessibleName(accessibleName);
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    return tree;
}

} // namespace

TTagchooser::TTagchooser(TFrameForm *frame)
    : QWidget(frame, Qt::Tool | Qt::WindowStaysOnTopHint), m_frame(frame)
{
    chooserInstance() = this;
    setObjectName(u"TTagchooser"_s);
    setWindowTitle(u"Tag Chooser"_s);
    resize(420, 420);

    auto *root = new QVBoxLayout(this);
    auto *split = new QSplitter(Qt::Horizontal, this);
    root->addWidget(split, 1);

    auto *left = new QWidget(split);
    auto *leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    m_categories = makeTree(u"TreeView1"_s, u"Categories"_s, left);
    m_categories->setRootIsDecorated(false);
    leftColumn->addWidget(m_categories, 1);
    auto *fileLabel = new QLabel(u"Custom tag list"_s, left);
    m_file = new TFileEdit(u"All Files|*.*"_s, left);
    m_file->setObjectName(u"FileEdit1"_s);
    labelField(fileLabel, m_file);
    leftColumn->addWidget(fileLabel);
    leftColumn->addWidget(m_file);

    m_tags = makeTree(u"TreeView2"_s, u"Tags"_s, split);
    split->setStretchFactor(1, 1);
    split->setSizes({170, 250});

    m_message = new QLabel(this);
    m_message->setObjectName(u"Message"_s);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette pal = m_message->palette();
    pal.setColor(QPalette::WindowText, QColor(0xA0, 0x10, 0x10));
    m_message->setPalette(pal);
    m_message->hide();
    root->addWidget(m_message);

    // The file field starts from, and keeps writing to, the frame's stored path.
    QLineEdit *gem = m_frame->gem();
    m_file->setText(gem->text());
    connect(m_file, &TFileEdit::textChanged, gem, &QLineEdit::setText);

    const auto reloadCustom = [this] {
        if (m_categories->currentItem() &&
            m_categories->currentItem()->text(0) == QLatin1String(Tags::CustomCategory))
            chooseCategory(m_categories->indexOfTopLevelItem(m_categories->currentItem()));
    };
    connect(m_file->edit(), &QLineEdit::returnPressed, this, reloadCustom);
    connect(m_file->browseButton(), &QToolButton::clicked, this, reloadCustom);
    // Keyboard moves choose through the current item; a click chooses even the
    // current one again (a custom list may have been edited meanwhile), so a
    // click on another category reads its small list twice.
    connect(m_categories, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            chooseCategory(m_categories->indexOfTopLevelItem(item));
    });
    connect(m_categories, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        chooseCategory(m_categories->indexOfTopLevelItem(item));
    });
    connect(m_tags, &QTreeWidget::itemDoubleClicked, this, &TTagchooser::applyTag);
}

TTagchooser::~TTagchooser() = default;

TTagchooser *TTagchooser::instance()
{
    return chooserInstance();
}

QString TTagchooser::categoryFile()
{
    return AppPaths::dataDir() + u"/htmltags.txt"_s;
}

void TTagchooser::showEvent(QShowEvent *e)
{
    if (!m_listsBuilt) {
        // First shown beside the frame's right edge, clear of the editor's start.
        const QRect f = m_frame->geometry();
        move(f.x() + std::max(0, f.width() - width() - 40), f.y() + 80);
    }
    ensureLists();
    QWidget::showEvent(e);
}

void TTagchooser::ensureLists()
{
    if (m_listsBuilt)
        return;
    m_listsBuilt = true;
    for (const Tags::TagCategory &c : Tags::builtInTagCategories())
        m_categories->addTopLevelItem(new QTreeWidgetItem({c.name}));
    m_categories->addTopLevelItem(new QTreeWidgetItem({QString::fromLatin1(Tags::CustomCategory)}));
    chooseCategory(0);
}

void TTagchooser::chooseCategory(int row)
{
    ensureLists();
    QTreeWidgetItem *item = m_categories->topLevelItem(row);
    if (!item)
        return;
    {
        const QSignalBlocker block(m_categories);
        m_categories->setCurrentItem(item);
    }
    const QList<Tags::TagCategory> &builtIn = Tags::builtInTagCategories();
    if (row < builtIn.size()) {
        const QString path = categoryFile();
        const QString error = Tags::writeTagList(path, builtIn[row].tags);
        if (!error.isEmpty()) {
            showMessage(error);
            return;
        }
        showList(path);
        return;
    }
    const QString path = m_file->text();
    if (path.isEmpty())
        return;
    showList(path);
}

void TTagchooser::showList(const QString &path)
{
    const Tags::TagList list = Tags::readTagList(path);
    if (!list.error.isEmpty()) {
        showMessage(list.error);
        return;
    }
    m_tags->clear();
    QList<QTreeWidgetItem *> parents;
    for (const Tags::TagListItem &entry : list.items) {
        parents.resize(entry.depth);
        auto *item = parents.isEmpty() ? new QTreeWidgetItem(m_tags, {entry.text})
                                       : new QTreeWidgetItem(parents.constLast(), {entry.text});
        parents.append(item);
    }
    // A flat list needs no room for branch marks.
    m_tags->setRootIsDecorated(std::any_of(list.items.cbegin(), list.items.cend(),
                                           [](const Tags::TagListItem &i) { return i.depth > 0; }));
    m_tags->expandAll();
    showMessage({});
}

void TTagchooser::showMessage(const QString &text)
{
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

QString TTagchooser::selectedTag() const
{
    const QList<QTreeWidgetItem *> selected = m_tags->selectedItems();
    return selected.isEmpty() ? QString() : selected.constFirst()->text(0);
}

void TTagchooser::applyTag(QTreeWidgetItem *item)
{
    if (!item)
        return;
    m_tags->setCurrentItem(item);
    const QString command = Tags::tagChooserCommand(item->text(0));
    // A command not built into this program does nothing.
    m_frame->runCommand(command.isEmpty() ? u"Knap_Tag"_s : command);
}
