#include "tags/frame_dialogs.h"

#include "tags/frame_tags.h"
#include "tags/tag_controls.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>

TFrameset::TFrameset(QWidget *parent) : TTagDialog(Tags::framesetDialogInfo(), parent)
{
    auto *grid = new QGridLayout;
    body()->addLayout(grid);
    const auto row = [this, grid](int r, const QString &caption, const char *name,
                                  QRadioButton *&button, TSpinEdit *&box, QLabel *&percent) {
        button = new QRadioButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        box = new TSpinEdit(this);
        box->setObjectName(QString::fromLatin1(name) + QLatin1String("Value"));
        box->setAccessibleName(caption);
        percent = new QLabel(QStringLiteral("%"), this);
        grid->addWidget(button, r, 0);
        grid->addWidget(box, r, 1);
        grid->addWidget(percent, r, 2);
    };
    row(0, QStringLiteral("Rows"), "Rows", m_rows, m_rowsBox, m_rowsPercent);
    row(1, QStringLiteral("Cols"), "Cols", m_cols, m_colsBox, m_colsPercent);
    grid->setColumnStretch(1, 1);
    m_rows->setChecked(true);
    // The hidden row keeps its place, so the dialog does not jump when switching.
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_colsBox, m_colsPercent, m_rowsBox, m_rowsPercent}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    connect(m_rows, &QRadioButton::toggled, this, &TFrameset::showChecked);
    showChecked();
}

void TFrameset::showChecked()
{
    const bool rows = m_rows->isChecked();
    m_rowsBox->setVisible(rows);
    m_rowsPercent->setVisible(rows);
    m_colsBox->setVisible(!rows);
    m_colsPercent->setVisible(!rows);
}

QString TFrameset::build() const
{
    return Tags::buildFrameset({m_cols->isChecked(), m_rowsBox->text(), m_colsBox->text()});
}

TIFrame::TIFrame(QWidget *parent) : TTagDialog(Tags::iframeForm(), parent)
{
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->hide();
}

void TIFrame::fillMemo()
{
    m_memo->setPlainText(TTagDialog::build());
}
