#include "editor/edit_form.h"
#include "frame_fixture.h"
#include "gui_test_main.h"
#include "shell/accessible_names.h"
#include "shell/frame_form.h"
#include "shell/toolbar.h"
#include "shell/toolbar_setup.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QTreeView>

using namespace pagelorn_test;

namespace {

// Commands left out of the walk, and why.
const QSet<QString> &leftOut()
{
    static const QSet<QString> commands{
        "Exit",     // ends the program
        "CloseAll", // closes the document the walk works in
        "Close",    // the same
    };
    return commands;
}

// Qt's own standard dialogs are named by Qt.
bool isStandardDialog(const QWidget *w)
{
    return qobject_cast<const QFileDialog *>(w) || qobject_cast<const QColorDialog *>(w) ||
           qobject_cast<const QFontDialog *>(w) || qobject_cast<const QMessageBox *>(w) ||
           qobject_cast<const QPrintDialog *>(w) || qobject_cast<const QProgressDialog *>(w) ||
           qobject_cast<const QMenu *>(w);
}

QString describe(const QWidget *w)
{
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

// A pane or scroll area around other controls; its controls carry the names.
bool isContainer(const QAccessibleInterface *iface, const QWidget *w)
{
    const QAccessible::Role role = iface->role();
    if (role != QAccessible::Client && role != QAccessible::Pane && role != QAccessible::Grouping)
        return false;
    const QList<QWidget *> inside = w->findChildren<QWidget *>();
    return std::any_of(inside.begin(), inside.end(),
                       [](const QWidget *c) { return (c->focusPolicy() & Qt::TabFocus) != 0; });
}

// Every control in the window a user can tab to, through the accessibility
// tree a screen reader sees; item views' rows and cells are not controls.
void collectUnnamed(QAccessibleInterface *iface, QStringList &out)
{
    if (!iface || !iface->isValid())
        return;
    auto *w = qobject_cast<QWidget *>(iface->object());
    // A widget that hands its focus on (a tab widget to its tab bar) is named
    // by the one that takes it.
    if (w && !w->isWindow() && !w->focusProxy() && (w->focusPolicy() & Qt::TabFocus) &&
        !iface->state().invisible && !isContainer(iface, w) &&
        iface->text(QAccessible::Name).trimmed().isEmpty())
        out.append(describe(w) + QStringLiteral(" (role %1)").arg(int(iface->role())));
    switch (iface->role()) {
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::EditableText:
    case QAccessible::Document:
    case QAccessible::WebDocument:
    case QAccessible::ComboBox:
        return;
    default:
        break;
    }
    if (!w)
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        collectUnnamed(iface->child(i), out);
}

// Looks at each window once (one class per window; table-made dialogs share
// a class and differ by title).
class Walk
{
public:
    explicit Walk(QStringList *problems) : m_problems(problems) {}

    bool inspect(QWidget *window, const QString &via)
    {
        const QString key =
            QString::fromLatin1(window->metaObject()->className()) + '/' + window->windowTitle();
        if (isStandardDialog(window) || m_seen.contains(key))
            return false;
        m_seen.insert(key);
        QStringList unnamed;
        collectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed);
        for (const QString &u : std::as_const(unnamed))
            m_problems->append(QStringLiteral("%1 [%2]: %3").arg(via, window->windowTitle(), u));
        return true;
    }

    int windows() const { return int(m_seen.size()); }

private:
    QStringList *m_problems;
    QSet<QString> m_seen;
};

QSet<QWidget *> shownWindows()
{
    QSet<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out.insert(w);
    return out;
}

void closeWindow(QWidget *w)
{
    if (auto *dlg = qobject_cast<QDialog *>(w))
        dlg->done(QDialog::Rejected);
    else
        w->close();
    if (w->isVisible())
        w->hide();
}

} // namespace

class TestAccessibility : public QObject, private FrameFixture
{
    Q_OBJECT
public Q_SLOTS:
    // Addresses the walk would otherwise hand to the desktop's browser.
    void openUrl(const QUrl &url) { m_urls.append(url); }

private:
    static constexpr const char *Schemes[] = {"http", "https", "mailto", "file", "ftp"};
    QList<QUrl> m_urls;

private Q_SLOTS:
    void initTestCase()
    {
        for (const char *scheme : Schemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "openUrl");
    }
    void cleanupTestCase()
    {
        for (const char *scheme : Schemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // Opens every window of the program through its commands, and the
    // windows their "..." buttons open, and lists every control a screen
    // reader finds without a name.
    void everyControlHasAName()
    {
        openFrame({.document = Document::Default, .startUp = true});
        QStringList problems;
        Walk walk(&problems);
        m_walk = &walk;
        walk.inspect(m_frame, QStringLiteral("frame"));

        QTimer modal;
        modal.setInterval(20);
        connect(&modal, &QTimer::timeout, this, [this] { handleModal(0); });
        modal.start();
        QStringList commands = m_frame->commands().names();
        commands.sort();
        for (const QString &command : std::as_const(commands)) {
            if (leftOut().contains(command))
                continue;
            if (m_frame->documents().isEmpty())
                m_frame->start1();
            const QSet<QWidget *> before = shownWindows();
            m_via = command;
            m_frame->commands().run(command, m_frame->documents().constFirst());
            QCoreApplication::processEvents();
            for (QWidget *w : shownWindows())
                if (!before.contains(w) && w != m_frame)
                    explore(w, command, 0);
        }
        // Windows no command opens: the toolbar's setup window, and the shared
        // windows made hidden at start-up.
        explore(m_frame->speedBar()->customize(), QStringLiteral("toolbar"), 0);
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() || w->windowTitle().isEmpty() || qobject_cast<QMenu *>(w) ||
                (w->windowType() & Qt::Popup) == Qt::Popup)
                continue;
            w->show();
            explore(w, QStringLiteral("start-up"), 1);
        }
        modal.stop();
        m_walk = nullptr;
        qInfo("%d windows looked at", walk.windows());
        closeFrame();
        for (const QString &p : std::as_const(problems))
            qWarning("%s", qPrintable(p));
        QVERIFY2(problems.isEmpty(),
                 qPrintable(QStringLiteral("%1 controls without a name").arg(problems.size())));
    }

    // The rules on a window of each kind of layout: a buddy names its
    // control, a label names the control beside it (or under it in a grid),
    // a name set in code stays, a value label keeps its own text. (After the
    // walk, which must see only what the program itself installs.)
    void labelsNameTheirControls()
    {
        AccessibleNames::install();
        QWidget window;
        auto *grid = new QGridLayout(&window);
        auto *toLabel = new QLabel(QStringLiteral("T&o:"), &window);
        auto *to = new QListWidget(&window);
        toLabel->setBuddy(to);
        auto *sourceLabel = new QLabel(QStringLiteral("Source"), &window);
        auto *source = new QTreeView(&window);
        auto *hostLabel = new QLabel(QStringLiteral("<b>Host</b> name:"), &window);
        auto *host = new QLineEdit(&window);
        auto *fixedLabel = new QLabel(QStringLiteral("Ignored"), &window);
        auto *fixed = new QLineEdit(&window);
        fixed->setAccessibleName(QStringLiteral("Set in code"));
        auto *memCaption = new QLabel(QStringLiteral("Memory:"), &window);
        auto *memValue = new QLabel(QStringLiteral("35 %"), &window);
        memCaption->setBuddy(memValue);
        auto *buttonLabel = new QLabel(QStringLiteral("Next to a button"), &window);
        auto *button = new QPushButton(QStringLiteral("Go"), &window);
        grid->addWidget(toLabel, 0, 0);
        grid->addWidget(sourceLabel, 0, 1);
        grid->addWidget(to, 1, 0);
        grid->addWidget(source, 1, 1);
        grid->addWidget(hostLabel, 2, 0);
        grid->addWidget(host, 2, 1);
        grid->addWidget(fixedLabel, 3, 0);
        grid->addWidget(fixed, 3, 1);
        grid->addWidget(memCaption, 4, 0);
        grid->addWidget(memValue, 4, 1);
        grid->addWidget(buttonLabel, 5, 0);
        grid->addWidget(button, 5, 1);
        auto *form = new QFormLayout;
        auto *portLabel = new QLabel(QStringLiteral("&Port:"), &window);
        auto *port = new QLineEdit(&window);
        form->addRow(portLabel, port);
        grid->addLayout(form, 6, 0, 1, 2);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QList<std::pair<QWidget *, const char *>> expected{
            {to, "To"},         {source, "Source"}, {host, "Host name"}, {fixed, "Set in code"},
            {memValue, "35 %"}, {button, "Go"},     {port, "Port"}};
        for (const auto &[control, name] : expected)
            QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name),
                     QString::fromLatin1(name));
        // A name taken from a label follows it.
        sourceLabel->setText(QStringLiteral("From"));
        window.hide();
        window.show();
        QCOMPARE(source->accessibleName(), QStringLiteral("From"));
    }

private:
    Walk *m_walk = nullptr;
    QString m_via;
    QList<QPointer<QWidget>> m_busy;

    // A modal window is looked at and closed while what opened it waits.
    void handleModal(int depth)
    {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popup->close();
            return;
        }
        QWidget *w = QApplication::activeModalWidget();
        if (w && !m_busy.contains(w))
            explore(w, m_via, depth);
    }

    // Looks at a window, then (first level only) at what its "..." buttons
    // open, and closes it.
    void explore(QWidget *window, const QString &via, int depth)
    {
        QPointer<QWidget> w(window);
        m_busy.append(w);
        if (m_walk->inspect(w, via) && depth == 0) {
            QList<QPointer<QAbstractButton>> buttons;
            for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
                if (b->text().endsWith(QLatin1String("...")) && b->isEnabled() && b->isVisible())
                    buttons.append(b);
            QTimer nested;
            nested.setInterval(20);
            connect(&nested, &QTimer::timeout, this, [this] { handleModal(1); });
            nested.start();
            for (const QPointer<QAbstractButton> &b : std::as_const(buttons)) {
                if (!b || !w || !w->isVisible())
                    break;
                const QSet<QWidget *> before = shownWindows();
                const QString saved = std::exchange(m_via, via + QStringLiteral(" > ") + b->text());
                b->click();
                QCoreApplication::processEvents();
                for (QWidget *opened : shownWindows())
                    if (!before.contains(opened) && opened != m_frame) {
                        m_walk->inspect(opened, m_via);
                        closeWindow(opened);
                    }
                m_via = saved;
            }
        }
        m_busy.removeAll(w);
        if (w && w != m_frame)
            closeWindow(w);
    }
};

PAGELORN_GUI_TEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
