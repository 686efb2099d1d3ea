#include "shell/error_dialog.h"

#include "shell/errors.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cxxabi.h>
#include <exception>
#include <memory>
#include <typeinfo>

namespace {

TErrorDialog::Sink &sink()
{
    static TErrorDialog::Sink s;
    return s;
}

QString demangle(const char *name)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                              std::free);
    return QString::fromLatin1(status == 0 && d ? d.get() : name);
}

} // namespace

TErrorDialog::TErrorDialog(const ErrorReport &report, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ErrorDialog"));
    setWindowTitle(QStringLiteral("Error"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel;
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto *message = new QLabel(report.message);
    message->setObjectName(QStringLiteral("ErrorMessage"));
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(message, 1);
    layout->addLayout(top);

    m_details = new QPlainTextEdit(QStringLiteral("Error address: %1\nError Type: %2")
                                       .arg(report.address, report.type));
    m_details->setObjectName(QStringLiteral("ErrorDetails"));
    m_details->setAccessibleName(QStringLiteral("Details"));
    m_details->setReadOnly(true);
    m_details->setMaximumHeight(80);
    m_details->hide();
    layout->addWidget(m_details);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    auto *details = buttons->addButton(QStringLiteral("&Details >>"), QDialogButtonBox::ActionRole);
    connect(details, &QPushButton::clicked, this, [this, details] {
        m_details->setVisible(!m_details->isVisible());
        details->setText(m_details->isVisible() ? QStringLiteral("&Details <<")
                                                : QStringLiteral("&Details >>"));
        adjustSize();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

void TErrorDialog::setSink(Sink s)
{
    sink() = std::move(s);
}

void TErrorDialog::report(const ErrorReport &r)
{
    if (sink()) {
        sink()(r);
        return;
    }
    TErrorDialog dlg(r, QApplication::activeWindow());
    dlg.exec();
}

void TErrorDialog::reportCurrentException(const QString &where)
{
    ErrorReport r;
    r.address = where;
    try {
        throw;
    } catch (const PagelornError &e) {
        r.message = e.message();
        r.type = QString::fromLatin1(e.typeName());
    } catch (const std::exception &e) {
        r.message = QString::fromLocal8Bit(e.what());
        r.type = demangle(typeid(e).name());
    } catch (...) {
        r.message = QStringLiteral("An unknown error occurred.");
        r.type = QStringLiteral("unknown");
    }
    report(r);
}
