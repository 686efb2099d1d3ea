#include "shell/startup_dialog.h"

#include "shell/frame_form.h"
#include "shell/maker.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

// Test order; the radio buttons are shown in the order of Shown below.
const TStartup::Choice TStartup::Choices[7] = {
    {"Templates...", "StartupTemplates"},  {"Quick Start...", "StartupQuickStart"},
    {"Project...", "ProjectStart"},        {"Blank Document...", "New"},
    {"Open File...", "Open"},              {"Open Backup...", "OpenBackup"},
    {"Theme...", "ThemeStart"},
};

namespace {

const char *const Shown[] = {"Templates...",      "Quick Start...", "Project...",     "Theme...",
                             "Blank Document...", "Open File...",   "Open Backup..."};

QPointer<TStartup> &currentStartup()
{
    static QPointer<TStartup> p;
    return p;
}

} // namespace

TStartup::TStartup(TFrameForm *frame, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_frame(frame)
{
    setObjectName(QStringLiteral("Startup"));
    setWindowTitle(QString::fromLatin1(Maker::FrameCaption));
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    auto *welcome = new QLabel(QStringLiteral("Welcome"));
    QFont f = welcome->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    welcome->setFont(f);
    layout->addWidget(welcome);
    layout->addWidget(new QLabel(QStringLiteral("What do you want to start with ?")));
    for (const char *caption : Shown) {
        auto *r = new QRadioButton(QString::fromLatin1(caption));
        r->setObjectName(QString::fromLatin1(caption));
        layout->addWidget(r);
        m_radios.append(r);
    }
    choice(QStringLiteral("Blank Document..."))->setChecked(true);

    m_showNext = new QCheckBox(QStringLiteral(" Show on next startup"), this);
    m_showNext->setObjectName(QStringLiteral("AHMCheckbox1"));
    m_showNext->setChecked(true);
    m_showNext->hide();
    connect(m_showNext, &QCheckBox::clicked, this, &TStartup::syncToFrame);

    auto *buttons = new QHBoxLayout;
    auto *cont = new QPushButton(QStringLiteral("Continue..."));
    auto *home = new QPushButton(QStringLiteral("Homepage..."));
    auto *close = new QPushButton(QStringLiteral("Close"));
    cont->setDefault(true);
    buttons->addWidget(cont);
    buttons->addWidget(home);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(cont, &QPushButton::clicked, this, &TStartup::continueClicked);
    connect(home, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(Maker::HomePage))); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    currentStartup() = this;
}

TStartup *TStartup::current()
{
    return currentStartup();
}

QRadioButton *TStartup::choice(const QString &caption) const
{
    for (QRadioButton *r : m_radios)
        if (r->text() == caption)
            return r;
    return nullptr;
}

void TStartup::continueClicked()
{
    for (const Choice &c : Choices) {
        if (choice(QString::fromLatin1(c.caption))->isChecked()) {
            m_frame->commands().run(QString::fromLatin1(c.command), m_frame->activeDocument());
            return;
        }
    }
}

void TStartup::syncFromFrame()
{
    const QString v = m_frame->startupEdit()->text();
    if (v == QLatin1String("1"))
        m_showNext->setChecked(true);
    else if (v == QLatin1String("0"))
        m_showNext->setChecked(false);
}

void TStartup::syncToFrame()
{
    m_frame->startupEdit()->setText(m_showNext->isChecked() ? QStringLiteral("1")
                                                            : QStringLiteral("0"));
}

void TStartup::showEvent(QShowEvent *e)
{
    syncFromFrame();
    QDialog::showEvent(e);
}

void TStartup::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        syncFromFrame();
    QDialog::changeEvent(e);
}

void TStartup::closeEvent(QCloseEvent *e)
{
    syncToFrame();
    QDialog::closeEvent(e);
}
