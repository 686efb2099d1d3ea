#include "scripts/sample_library_dialog.h"

#include "editor/editor_control.h"
#include "scripts/sample_catalogue.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

Tags::DialogInfo TJavaScriptSamples::dialogInfo(const Scripts::SampleLibrary &library)
{
    return {library.className, library.caption, library.buildCommand};
}

TJavaScriptSamples::TJavaScriptSamples(const Scripts::SampleLibrary &library, QWidget *parent)
    : TTagDialog(dialogInfo(library), parent), m_samples(Scripts::librarySamples(library))
{
    auto *row = new QHBoxLayout;
    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < m_samples.size(); ++i) {
        auto *button = new QRadioButton(m_samples[i].caption, column);
        button->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        group->addButton(button, i);
        columnLayout->addWidget(button);
        m_buttons.append(button);
    }
    columnLayout->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(column);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumWidth(column->sizeHint().width() + 24);
    row->addWidget(scroll);

    m_preview = new EditorControl(this);
    m_preview->setAccessibleName(QStringLiteral("Sample"));
    // The dialog is sized to its contents when shown: give the samples room.
    m_preview->setMinimumSize(560, 400);
    row->addWidget(m_preview, 1);
    body()->addLayout(row, 1);

    connect(group, &QButtonGroup::idClicked, this, &TJavaScriptSamples::choose);
}

QString TJavaScriptSamples::build() const
{
    return m_preview->plainText();
}

void TJavaScriptSamples::choose(int index)
{
    // Whatever was typed into the preview gives way to the chosen sample.
    m_preview->setUnicodeText(Scripts::storedText(m_samples.at(index).file));
}
