#include "tags/style_dialog.h"

#include "tags/style_sheet.h"
#include "tags/tag_controls.h"

#include <QComboBox>
#include <QCompleter>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;

TStyle::TStyle(QWidget *parent) : TTagDialog(Tags::styleDialogInfo(), parent)
{
    setMinimumWidth(440);
    auto *top = new QGridLayout;
    top->setColumnStretch(1, 1);
    body()->addLayout(top);
    addRow(top, u"Element / Target"_s, combo(u"Element"_s, Tags::styleElements(), false));

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"PageControl1"_s);
    body()->addWidget(m_tabs, 1);
    const auto page = [this](const QString &caption) {
        auto *w = new QWidget(m_tabs);
        auto *grid = new QGridLayout(w);
        grid->setColumnStretch(1, 1);
        m_tabs->addTab(w, caption);
        return grid;
    };
    const QStringList sizes = Tags::sizeKeywords();
    const QStringList units = Tags::styleUnits();
    const auto measureRow = [&](QGridLayout *grid, const QString &label, const QString &name) {
        addRow(grid, label, combo(name, sizes, true), combo(name + '1', units, true));
    };
    const auto colour = [this](const QString &name) {
        auto *c = new TColourEdit(&lastColour(), this);
        c->setObjectName(name);
        return c;
    };

    QGridLayout *font = page(u"Font"_s);
    QComboBox *family = combo(u"FFont"_s, QFontDatabase::families(), true);
    family->setEditText(u"Arial"_s);
    addRow(font, u"Font Family"_s, family);
    addRow(font, u"Font Weight"_s, combo(u"FWeight"_s, {u"light"_s, u"medium"_s, u"bold"_s}, true));
    addRow(font, u"Font Style"_s,
           combo(u"FStyle"_s, {u"italic"_s, u"none"_s, u"normal"_s, u"oblique"_s, u"small-caps"_s},
                 true));
    measureRow(font, u"Size"_s, u"Fsize"_s);
    addRow(font, u"Background Color"_s, colour(u"FBackcolor"_s));
    addRow(font, u"Text Color"_s, colour(u"FColor"_s));
    addRow(font, u"Cursor"_s,
           combo(u"Fcursor"_s,
                 {u"auto"_s, u"crosshair"_s, u"default"_s, u"hand"_s, u"move"_s, u"e-resize"_s,
                  u"ne-resize"_s, u"nw-resize"_s, u"n-resize"_s, u"se-resize"_s, u"sw-resize"_s,
                  u"w-resize"_s, u"text"_s, u"wait"_s},
                 false));

    QGridLayout *text = page(u"Text"_s);
    measureRow(text, u"Text Indent"_s, u"TIndent"_s);
    addRow(text, u"Text Align"_s,
           combo(u"TAlign"_s, {u"left"_s, u"center"_s, u"right"_s, u"justify"_s}, false));
    // "line-through " keeps its trailing blank; pages made with it expect it.
    addRow(text, u"Text Decoration"_s,
           combo(u"Tdecoration"_s, {u"none"_s, u"underline"_s, u"line-through "_s}, false));
    addRow(text, u"Transform"_s,
           combo(u"TTransform"_s, {u"capitalize"_s, u"uppercase"_s, u"lowercase"_s, u"none"_s},
                 false));
    measureRow(text, u"Line Height"_s, u"TLine"_s);

    QGridLayout *margins = page(u"Margins"_s);
    measureRow(margins, u"Margin Top"_s, u"Mt"_s);
    measureRow(margins, u"Margin Bottom"_s, u"mb"_s);
    measureRow(margins, u"Margin Left"_s, u"ml"_s);
    measureRow(margins, u"Margin Right"_s, u"mr"_s);
    measureRow(margins, u"Padding"_s, u"padding"_s);
    const QStringList borders = Tags::borderStyles();
    addRow(margins, u"Border Top"_s, combo(u"bt"_s, borders, false));
    addRow(margins, u"Border Bottom"_s, combo(u"bb"_s, borders, false));
    addRow(margins, u"Border Left"_s, combo(u"bl"_s, borders, false));
    addRow(margins, u"Border Right"_s, combo(u"br"_s, borders, false));

    QGridLayout *position = page(u"Position"_s);
    addRow(position, u"Position Type"_s,
           combo(u"PP"_s, {u"relative"_s, u"absolute"_s, u"static"_s}, false));
    const auto editRow = [&](const QString &label, const QString &name, const QString &unit) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        addRow(position, label, edit, unit.isEmpty() ? nullptr : combo(unit, units, true));
    };
    editRow(u"Left"_s, u"Pl"_s, u"pl1"_s);
    editRow(u"Top"_s, u"Pt"_s, u"pt1"_s);
    editRow(u"Width"_s, u"pw"_s, u"pw1"_s);
    editRow(u"Height"_s, u"ph"_s, u"ph1"_s);
    editRow(u"Z-Order"_s, u"pz"_s, {});
    addRow(position, u"Overflow"_s,
           combo(u"Po"_s, {u"visible"_s, u"hidden"_s, u"scroll"_s, u"auto"_s}, false));

    // Each tab's rows stay at its top.
    for (QGridLayout *grid : {font, text, margins, position})
        grid->setRowStretch(grid->rowCount(), 1);
}

QComboBox *TStyle::combo(const QString &objectName, const QStringList &items, bool completing)
{
    auto *box = new QComboBox(this);
    box->setObjectName(objectName);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    if (completing) {
        box->completer()->setCompletionMode(QCompleter::InlineCompletion);
        box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    } else {
        box->setCompleter(nullptr);
    }
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    return box;
}

void TStyle::addRow(QGridLayout *grid, const QString &label, QWidget *field, QWidget *unit)
{
    const int row = grid->rowCount();
    auto *l = new QLabel(label, this);
    labelField(l, field);
    grid->addWidget(l, row, 0);
    grid->addWidget(field, row, 1, 1, unit ? 1 : 2);
    if (unit) {
        unit->setAccessibleName(label + u" unit"_s);
        unit->setMaximumWidth(80);
        grid->addWidget(unit, row, 2);
    }
}

QString TStyle::text(const char *objectName) const
{
    QWidget *w = findChild<QWidget *>(QString::fromLatin1(objectName));
    if (auto *box = qobject_cast<QComboBox *>(w))
        return box->currentText();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->text();
    if (auto *colour = qobject_cast<TColourEdit *>(w))
        return colour->text();
    Q_ASSERT_X(false, "TStyle::text", objectName);
    return {};
}

QString TStyle::measure(const char *value, const char *unit) const
{
    return text(value) + text(unit);
}

QString TStyle::build() const
{
    Tags::StyleFields f;
    f.element = text("Element");
    f.fontFamily = text("FFont");
    f.fontSize = measure("Fsize", "Fsize1");
    f.fontWeight = text("FWeight");
    f.fontStyle = text("FStyle");
    f.cursor = text("Fcursor");
    f.color = text("FColor");
    f.background = text("FBackcolor");
    f.transform = text("TTransform");
    f.decoration = text("Tdecoration");
    f.align = text("TAlign");
    f.indent = measure("TIndent", "TIndent1");
    f.lineHeight = measure("TLine", "TLine1");
    f.marginTop = measure("Mt", "Mt1");
    f.marginBottom = measure("mb", "mb1");
    f.marginLeft = measure("ml", "ml1");
    f.marginRight = measure("mr", "mr1");
    f.padding = measure("padding", "padding1");
    f.borderTop = text("bt");
    f.borderBottom = text("bb");
    f.borderLeft = text("bl");
    f.borderRight = text("br");
    f.position = text("PP");
    f.left = measure("Pl", "pl1");
    f.top = measure("Pt", "pt1");
    f.width = measure("pw", "pw1");
    f.height = measure("ph", "ph1");
    f.zIndex = text("pz");
    f.overflow = text("Po");
    return Tags::buildStyle(f);
}
