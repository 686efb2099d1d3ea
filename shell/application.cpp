#include "shell/application.h"

#include "shell/error_dialog.h"

#include <QIcon>
#include <QProxyStyle>

namespace {

// The platform's style, with the toolbars' overflow buttons drawn from our
// own vector icons. The style's own are bitmaps whose format Qt finds out by
// loading every image format plugin there is (and their libraries): a fifth
// of the start-up time, for one small arrow.
class ApplicationStyle : public QProxyStyle
{
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option,
                       const QWidget *widget) const override
    {
        if (icon == SP_ToolBarHorizontalExtensionButton)
            return QIcon(QStringLiteral(":/toolbar/more_right.svg"));
        if (icon == SP_ToolBarVerticalExtensionButton)
            return QIcon(QStringLiteral(":/toolbar/more_down.svg"));
        return QProxyStyle::standardIcon(icon, option, widget);
    }
};

} // namespace

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    installStyle();
}

void TApplication::installStyle()
{
    setStyle(new ApplicationStyle);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        TErrorDialog::reportCurrentException(receiver ? receiver->objectName() : QString());
    }
    return false;
}

void TApplication::setIdentity()
{
    // No display name: the X11 and Wayland platforms append it to every
    // window's caption ("Audio - tone.wav — ..."), and the captions must stand
    // as written. The desktop entry gives the desktop the program's name.
    setDesktopFileName(QStringLiteral("pagelorn"));
    setWindowIcon(QIcon(QStringLiteral(":/pagelorn.svg")));
}
