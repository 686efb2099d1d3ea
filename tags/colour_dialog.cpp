#include "tags/colour_dialog.h"

#include "tags/tag_controls.h"
#include "tags/text_tags.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

namespace {

constexpr int StartComponent = 192;
constexpr int StartPageStep = 25;

struct BarInfo
{
    const char *objectName;
    const char *caption;
};
constexpr BarInfo Bars[3] = {
    {"ScrollBarRed", "Red"}, {"ScrollBarGreen", "Green"}, {"ScrollBarBlue", "Blue"}};

} // namespace

TFarve1::TFarve1(QWidget *parent) : TTagDialog(Tags::colorDialogInfo(), parent)
{
    auto *grid = new QGridLayout;
    body()->addLayout(grid);
    for (int i = 0; i < 3; ++i) {
        auto *bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(QString::fromLatin1(Bars[i].objectName));
        bar->setRange(0, 255);
        bar->setSingleStep(1);
        bar->setPageStep(StartPageStep);
        bar->setValue(StartComponent);
        bar->setMinimumWidth(256);
        bar->setFocusPolicy(Qt::StrongFocus);
        auto *label = new QLabel(this);
        label->setMinimumWidth(
            label->fontMetrics().horizontalAdvance(QStringLiteral("Green: 000")));
        // The label shows the number, so it cannot be the bar's name as well.
        label->setBuddy(bar);
        bar->setAccessibleName(QString::fromLatin1(Bars[i].caption));
        grid->addWidget(label, i, 0);
        grid->addWidget(bar, i, 1, 1, 3);
        m_bars[i] = bar;
        m_barLabels[i] = label;
        connect(bar, &QScrollBar::valueChanged, this, &TFarve1::showColour);
    }

    auto *swatchLabel = new QLabel(QStringLiteral("Color"), this);
    m_swatch = new QWidget(this);
    m_swatch->setObjectName(QStringLiteral("Swatch"));
    m_swatch->setAutoFillBackground(true);
    m_swatch->setMinimumSize(96, 48);
    m_swatch->setAccessibleName(QStringLiteral("Color"));
    grid->addWidget(swatchLabel, 3, 0, Qt::AlignTop);
    grid->addWidget(m_swatch, 4, 0, 2, 1);

    auto *valueLabel = new QLabel(QStringLiteral("HTML Value"), this);
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("color2"));
    m_value->setReadOnly(true);
    labelField(valueLabel, m_value);
    grid->addWidget(valueLabel, 4, 1);
    grid->addWidget(m_value, 4, 2, 1, 2);

    auto *windowsColours = new QPushButton(QStringLiteral("Windows Colors..."), this);
    windowsColours->setObjectName(QStringLiteral("WindowsColors"));
    windowsColours->setAutoDefault(false);
    connect(windowsColours, &QPushButton::clicked, this, &TFarve1::pickWindowsColour);
    grid->addWidget(windowsColours, 5, 1, 1, 3, Qt::AlignLeft);

    m_stepLabel = new QLabel(this);
    m_step = new QSlider(Qt::Horizontal, this);
    m_step->setObjectName(QStringLiteral("TrackBar1"));
    m_step->setRange(1, 30);
    m_step->setValue(StartPageStep);
    m_step->setTickPosition(QSlider::TicksBelow);
    m_stepLabel->setBuddy(m_step);
    m_step->setAccessibleName(QStringLiteral("Scroll by"));
    grid->addWidget(m_stepLabel, 6, 0);
    grid->addWidget(m_step, 6, 1, 1, 3);
    connect(m_step, &QSlider::valueChanged, this, &TFarve1::setPageStep);

    setPageStep(StartPageStep);
    showColour();
}

QString TFarve1::build() const
{
    return Tags::buildColor({m_value->text()});
}

QColor TFarve1::colour() const
{
    return QColor(m_bars[0]->value(), m_bars[1]->value(), m_bars[2]->value());
}

void TFarve1::setColour(const QColor &colour)
{
    const int components[3] = {colour.red(), colour.green(), colour.blue()};
    for (int i = 0; i < 3; ++i)
        m_bars[i]->setValue(components[i]);
}

void TFarve1::pickWindowsColour()
{
    if (const std::optional<QColor> c = pickColour(this, lastColour()))
        setColour(*c);
}

void TFarve1::showColour()
{
    for (int i = 0; i < 3; ++i)
        m_barLabels[i]->setText(QStringLiteral("%1: %2")
                                    .arg(QString::fromLatin1(Bars[i].caption))
                                    .arg(m_bars[i]->value()));
    QPalette p = m_swatch->palette();
    p.setColor(QPalette::Window, colour());
    m_swatch->setPalette(p);
    m_value->setText(htmlColour(colour()));
}

void TFarve1::setPageStep(int step)
{
    for (QScrollBar *bar : m_bars)
        bar->setPageStep(step);
    m_stepLabel->setText(QStringLiteral("Scroll by %1").arg(step));
}
