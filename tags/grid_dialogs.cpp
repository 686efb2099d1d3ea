#include "tags/grid_dialogs.h"

#include "tags/preview_pane.h"
#include "tags/table_tags.h"
#include "tags/tag_controls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// More rows or columns than this make a grid nobody can fill by hand, and a
// slip of the keyboard ("1000") must not freeze the dialog.
constexpr int MaxCount = 100;

QTableWidget *makeGrid(QWidget *parent, const QString &accessibleName)
{
    auto *grid = new QTableWidget(1, 1, parent);
    grid->setObjectName(u"StringGrid1"_s);
    grid->setAccessibleName(accessibleName);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setTabKeyNavigation(true);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    return grid;
}

// A cell being edited keeps its text in the editor until the current cell
// changes; moving away and back hands it to the grid.
void commitGrid(QTableWidget *grid)
{
    const QModelIndex current = grid->currentIndex();
    grid->setCurrentIndex(QModelIndex());
    grid->setCurrentIndex(current);
}

QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

TSpinEdit *spinBox(const QString &objectName, const QString &initial, int minimum, int maximum,
                   QWidget *parent)
{
    auto *spin = new TSpinEdit(parent);
    spin->setObjectName(objectName);
    spin->setRange(minimum, maximum);
    spin->setText(initial);
    return spin;
}

// A count box resizes its grid on every change of its text, while it is typed.
TSpinEdit *countBox(const QString &objectName, QWidget *parent, std::function<void(int)> apply)
{
    TSpinEdit *spin = spinBox(objectName, u"1"_s, 1, MaxCount, parent);
    auto *edit = spin->findChild<QLineEdit *>();
    QObject::connect(edit, &QLineEdit::textChanged, spin, [apply](const QString &text) {
        if (const std::optional<int> n = Tags::gridCount(text, MaxCount))
            apply(*n);
    });
    return spin;
}

QComboBox *comboBox(const QString &objectName, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->addItems(items);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    return box;
}

void addLabelled(QGridLayout *grid, int row, int column, const QString &caption, QWidget *field)
{
    auto *label = new QLabel(caption, field->parentWidget());
    labelField(label, field);
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
}

} // namespace

Ttable::Ttable(QWidget *parent) : TTagDialog(Tags::tableDialogInfo(), parent)
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PageControl1"_s);
    m_grid = makeGrid(this, u"Table"_s);
    m_preview = new TPreviewPane(this);
    m_pages->addTab(m_grid, u"Table"_s);
    m_pages->addTab(m_preview, u"Preview"_s);
    m_pages->setMinimumSize(420, 220);
    body()->addWidget(m_pages, 1);

    auto *fields = new QGridLayout;
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(4, 1);
    body()->addLayout(fields);
    TSpinEdit *cols = countBox(u"Edit1"_s, this, [this](int n) { m_grid->setColumnCount(n); });
    TSpinEdit *rows = countBox(u"Edit2"_s, this, [this](int n) { m_grid->setRowCount(n); });
    m_border = spinBox(u"border"_s, u"0"_s, 0, 100, this);
    m_width = spinBox(u"width"_s, u"100"_s, 0, 100, this);
    m_cellpadding = spinBox(u"cellpadding"_s, u"0"_s, 0, 100, this);
    m_cellspacing = spinBox(u"cellspacing"_s, u"0"_s, 0, 100, this);
    m_align = comboBox(u"align"_s,
                       {u"TOP"_s, u"MIDDLE"_s, u"RIGHT"_s, u"LEFT"_s, u"TEXT"_s, u"TOPBASELINE"_s,
                        u"ABSMIDDLE"_s, u"ABSBOTTOM"_s},
                       this);
    m_color = new TColourEdit(&lastColour(), this);
    m_color->setObjectName(u"color"_s);

    addLabelled(fields, 0, 0, u"How many cols ?"_s, cols);
    addLabelled(fields, 1, 0, u"How many rows ?"_s, rows);
    addLabelled(fields, 2, 0, u"Border"_s, m_border);
    addLabelled(fields, 3, 0, u"Width"_s, m_width);
    fields->addWidget(new QLabel(u"%"_s, this), 3, 2);
    addLabelled(fields, 0, 3, u"Cellpadding"_s, m_cellpadding);
    addLabelled(fields, 1, 3, u"Cellspacing"_s, m_cellspacing);
    addLabelled(fields, 2, 3, u"Align"_s, m_align);
    addLabelled(fields, 3, 3, u"Color"_s, m_color);

    connect(m_pages, &QTabWidget::currentChanged, this, &Ttable::tabChanged);
}

QString Ttable::build() const
{
    commitGrid(m_grid);
    Tags::TableFields f{m_border->text(),
                        m_align->currentText(),
                        m_width->text(),
                        m_cellpadding->text(),
                        m_cellspacing->text(),
                        m_color->text(),
                        {}};
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m_grid->columnCount(); ++c)
            row.append(cellText(m_grid, r, c));
        f.rows.append(row);
    }
    return Tags::buildTable(f);
}

void Ttable::tabChanged(int index)
{
    // Both directions rewrite the file, so it always holds what Ok would insert.
    if (m_preview->write(build()) && m_pages->widget(index) == m_preview)
        m_preview->showFile();
}

TList::TList(QWidget *parent) : TTagDialog(Tags::listDialogInfo(), parent)
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"PageControl1"_s);
    m_grid = makeGrid(this, u"List"_s);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_preview = new TPreviewPane(this);
    m_pages->addTab(m_grid, u"List"_s);
    m_pages->addTab(m_preview, u"Preview"_s);
    m_pages->setMinimumSize(360, 200);
    body()->addWidget(m_pages, 1);

    auto *fields = new QGridLayout;
    fields->setColumnStretch(1, 1);
    body()->addLayout(fields);
    TSpinEdit *items = countBox(u"Edit1"_s, this, [this](int n) { m_grid->setRowCount(n); });
    addLabelled(fields, 0, 0, u"How many Items do you want ?"_s, items);

    m_ordered = new QRadioButton(u" Ordered"_s, this);
    m_ordered->setObjectName(u"RadioButton1"_s);
    m_ordered->setChecked(true);
    m_unordered = new QRadioButton(u"Unordered"_s, this);
    m_unordered->setObjectName(u"RadioButton2"_s);
    auto *choice = new QHBoxLayout;
    choice->addWidget(m_ordered);
    choice->addWidget(m_unordered);
    choice->addStretch(1);
    fields->addLayout(choice, 1, 0, 1, 2);

    m_orderedType = comboBox(u"ComboBox1"_s, {u"1"_s, u"a"_s, u"A"_s, u"i"_s, u"I"_s}, this);
    m_unorderedType = comboBox(u"ComboBox2"_s, {u"disc"_s, u"square "_s, u"circle"_s}, this);
    m_typeLabel = new QLabel(u"Type"_s, this);
    fields->addWidget(m_typeLabel, 2, 0);
    fields->addWidget(m_orderedType, 2, 1);
    fields->addWidget(m_unorderedType, 2, 1);
    for (QComboBox *box : {m_orderedType, m_unorderedType})
        box->setAccessibleName(u"Type"_s);

    connect(m_ordered, &QRadioButton::toggled, this, &TList::showTypeBox);
    connect(m_pages, &QTabWidget::currentChanged, this, &TList::tabChanged);
    showTypeBox();
}

void TList::showTypeBox()
{
    const bool ordered = m_ordered->isChecked();
    m_orderedType->setVisible(ordered);
    m_unorderedType->setVisible(!ordered);
    m_typeLabel->setBuddy(ordered ? m_orderedType : m_unorderedType);
}

QString TList::build() const
{
    commitGrid(m_grid);
    const bool ordered = m_ordered->isChecked();
    Tags::ListFields f{ordered, (ordered ? m_orderedType : m_unorderedType)->currentText(), {}};
    for (int r = 0; r < m_grid->rowCount(); ++r)
        f.items.append(cellText(m_grid, r, 0));
    return Tags::buildList(f);
}

void TList::tabChanged(int index)
{
    if (m_preview->write(build()) && m_pages->widget(index) == m_preview)
        m_preview->showFile();
}
