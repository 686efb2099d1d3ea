#include "shell/about_box.h"

#include "shell/maker.h"
#include "shell/memory_info.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent, Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Pagelorn..."));
    QFile f(QStringLiteral("/proc/meminfo"));
    MemoryFigures mem;
    if (f.open(QIODevice::ReadOnly))
        mem = parseMemInfo(f.readAll());

    auto *grid = new QGridLayout(this);
    auto *title = new QLabel(QString::fromLatin1(Maker::FrameCaption));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title->setFont(big);
    grid->addWidget(title, 0, 0, 1, 2);
    const auto row = [grid, this](int r, const QString &caption, const QString &value,
                                  const QString &name) {
        auto *c = new QLabel(caption);
        auto *v = new QLabel(value);
        v->setObjectName(name);
        v->setOpenExternalLinks(true);
        v->installEventFilter(this);
        c->setBuddy(v);
        grid->addWidget(c, r, 0);
        grid->addWidget(v, r, 1);
    };
    row(1, QStringLiteral("Physical Memory Available to Windows:"), formatKb(mem.totalKb),
        QStringLiteral("PhysMem"));
    row(2, QStringLiteral("Memory in Use:"), QStringLiteral("%1 %").arg(mem.loadPercent),
        QStringLiteral("MemLoad"));
    const QString home = QString::fromLatin1(Maker::HomePage);
    const QString mail = QString::fromLatin1(Maker::Email);
    row(3, QStringLiteral("Homepage:"), QStringLiteral("<a href=\"%1\">%1</a>").arg(home),
        QStringLiteral("Homepage"));
    row(4, QStringLiteral("Email:"), QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(mail),
        QStringLiteral("Email"));
    QTimer::singleShot(AutoCloseMs, this, &QDialog::accept);
}

void TAboutBox::mousePressEvent(QMouseEvent *e)
{
    QDialog::mousePressEvent(e);
    accept();
}

bool TAboutBox::eventFilter(QObject *watched, QEvent *e)
{
    // A click on a link follows it; anywhere else closes the box.
    if (e->type() == QEvent::MouseButtonRelease) {
        auto *label = qobject_cast<QLabel *>(watched);
        if (!label || !label->text().startsWith(QLatin1String("<a")))
            accept();
    }
    return QDialog::eventFilter(watched, e);
}
