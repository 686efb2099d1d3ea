#include "scripts/dhtml_samples_dialog.h"

#include "editor/editor_control.h"
#include "scripts/dhtml_widgets.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QHash<QString, QPointer<TDhtmlSampleLibrary>> &currentLibraries()
{
    static QHash<QString, QPointer<TDhtmlSampleLibrary>> libraries;
    return libraries;
}

} // namespace

TDhtmlSampleLibrary::TDhtmlSampleLibrary(const Setup &setup, std::function<void()> insert,
                                         QWidget *parent)
    : QDialog(parent), m_className(setup.className)
{
    setObjectName(setup.className);
    setWindowTitle(setup.caption);
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (setup.stayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_DeleteOnClose);
    makeCurrent();

    auto *root = new QVBoxLayout(this);
    auto *middle = new QHBoxLayout;
    root->addLayout(middle, 1);

    auto *list = new QWidget;
    auto *listLayout = new QVBoxLayout(list);
    auto *group = new QButtonGroup(this);
    int number = 0;
    for (const Dhtml::Sample &sample : setup.samples) {
        auto *button = new QRadioButton(sample.caption, list);
        button->setObjectName(QStringLiteral("RadioButton%1").arg(++number));
        group->addButton(button);
        m_buttons.append(button);
        listLayout->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this, sample](bool on) {
            if (on)
                Dhtml::setEditorText(m_preview, Dhtml::sampleText(sample));
        });
    }
    listLayout->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(list->sizeHint().width() + 24);
    middle->addWidget(scroll);

    m_preview = Dhtml::makeScriptEditor(this, false);
    m_preview->setAccessibleName(QStringLiteral("Sample"));
    middle->addWidget(m_preview, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton *b : {ok, cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this, insert] {
        makeCurrent();
        insert();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 640);
}

TDhtmlSampleLibrary *TDhtmlSampleLibrary::current(const QString &className)
{
    return currentLibraries().value(className);
}

QString TDhtmlSampleLibrary::previewText() const
{
    return m_preview->plainText();
}

void TDhtmlSampleLibrary::makeCurrent()
{
    currentLibraries().insert(m_className, this);
}

TDHTML::TDHTML(std::function<void()> insert, QWidget *parent)
    : TDhtmlSampleLibrary(
          {QStringLiteral("TDHTML"), QStringLiteral("DHTML Samples 1"), Dhtml::samples1(), true},
          std::move(insert), parent)
{
}

TSamp::TSamp(std::function<void()> insert, QWidget *parent)
    : TDhtmlSampleLibrary(
          {QStringLiteral("TSamp"), QStringLiteral("DHTML Samples 2"), Dhtml::samples2(), false},
          std::move(insert), parent)
{
}
