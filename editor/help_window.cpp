#include "editor/help_window.h"

#include "editor/browser_module.h"
#include "editor/browser_view.h"
#include "shell/app_paths.h"
#include "shell/error_dialog.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Pagelorn Professional - Help");

} // namespace

THelpfile1::THelpfile1(QWidget *owner) : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Helpfile1"));
    setWindowTitle(Caption);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(820, 620);
    if (QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    const QString path = helpFile();
    if (!QFileInfo(path).isFile()) {
        QMessageBox::information(owner, Caption, QStringLiteral("Help file not found"));
        return;
    }
    try {
        m_browser = createBrowserView(this);
    } catch (...) {
        TErrorDialog::reportCurrentException(QStringLiteral("Helpfile1Create"));
        return;
    }
    layout->addWidget(m_browser->widget());
    m_browser->navigate(QUrl::fromLocalFile(path));
}

THelpfile1::~THelpfile1() = default;

QString THelpfile1::helpFile()
{
    return AppPaths::shippedFile(QStringLiteral("help.htm"));
}
