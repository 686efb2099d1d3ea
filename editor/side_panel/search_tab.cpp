#include "editor/side_panel/search_tab.h"

#include "editor/edit_form.h"
#include "editor/side_panel/file_search.h"
#include "shell/error_dialog.h"
#include "shell/frame_form.h"

#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

SearchTab::SearchTab(TEditForm *doc, QWidget *parent) : QWidget(parent), m_doc(doc)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto *form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    m_mask = new QLineEdit(QStringLiteral("*.htm"));
    m_mask->setObjectName(QStringLiteral("FileMask"));
    // The home folder stands in for the system drive's root.
    m_directory = new QLineEdit(QDir::homePath() + QLatin1Char('/'));
    m_directory->setObjectName(QStringLiteral("Directory"));
    form->addRow(QStringLiteral("File Mask"), m_mask);
    form->addRow(QStringLiteral("Directory"), m_directory);
    layout->addLayout(form);

    m_search = new QPushButton(QStringLiteral("Search"));
    m_search->setObjectName(QStringLiteral("SearchButton"));
    layout->addWidget(m_search);
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("SearchStatus"));
    layout->addWidget(m_status);

    m_results = new QListWidget;
    m_results->setObjectName(QStringLiteral("ListBox1"));
    m_results->setAccessibleName(QStringLiteral("Search results"));
    m_results->setUniformItemSizes(true);
    m_results->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_results, 1);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("ResultMenu"));
    m_menu->addAction(QStringLiteral("Edit..."), this, [this] {
        try {
            editResult();
        } catch (...) {
            TErrorDialog::reportCurrentException(QStringLiteral("ListBox1Edit"));
        }
    });
    m_menu->addAction(QStringLiteral("Insert as link"), this, &SearchTab::insertLink);
    connect(m_results, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_results->viewport()->mapToGlobal(pos)); });
    // The frame's Edit2 names the file "Edit..." opens; keyboard moves count
    // as much as clicks.
    const auto pick = [this](QListWidgetItem *item) {
        if (item)
            m_doc->frame()->edit2()->setText(item->text());
    };
    connect(m_results, &QListWidget::itemClicked, this, pick);
    connect(m_results, &QListWidget::currentItemChanged, this, pick);

    m_searcher = new FileSearcher(this);
    connect(m_searcher, &FileSearcher::found, this, [this](const QStringList &paths) {
        m_results->addItems(paths);
        m_status->setText(QStringLiteral("Searching... %1 found").arg(m_results->count()));
    });
    connect(m_searcher, &FileSearcher::finished, this, [this] {
        if (!m_searcher->isBusy())
            m_status->setText(QStringLiteral("%1 found").arg(m_results->count()));
        Q_EMIT searchFinished();
    });
    connect(m_search, &QPushButton::clicked, this, &SearchTab::startSearch);
}

SearchTab::~SearchTab() = default;

bool SearchTab::isSearching() const
{
    return m_searcher->isBusy();
}

void SearchTab::startSearch()
{
    m_status->setText(QStringLiteral("Searching..."));
    m_searcher->start(m_directory->text(), m_mask->text());
}

void SearchTab::editResult()
{
    m_doc->frame()->searchStart();
}

void SearchTab::insertLink()
{
    const QListWidgetItem *item = m_results->currentItem();
    if (!item)
        return;
    m_doc->insertText(QStringLiteral("<A HREF=\"%1\">%1</A>").arg(item->text()));
}
