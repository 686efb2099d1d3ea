#include "pages/project_dialogs.h"

#include "pages/projects.h"
#include "pages/theme_archive.h"
#include "shell/app_paths.h"
#include "shell/frame_form.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char HelpText[] =
    "Help to use this function:\r\n\r\nStep 1: Select a shared border you want to use. "
    "\r\nPress the button \"Continue\".\r\n\r\nStep 2: Write the code or text in the "
    "empty fields.\r\n\r\nStep 3: Press the button \"Ok\"\r\n\r\nAll new documents will "
    "now start with the shared borders,\r\nyou have chosen.";

const char ThemeHelp[] =
    "Step 1: Choose a theme. Click the button \"Use this theme\".\r\nStep 2: Pagelorn will "
    "now execute the default program that handle *.zip files.\r\nStep 3: Extract all "
    "the files to were your HTML file is. ";

// Labels show CR LF as one break.
QString shown(const char *text)
{
    return QString::fromLatin1(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Where each border field stands on a layout's form: row, column, row span,
// column span in a grid of three rows and three columns.
struct Placement
{
    const char *name;
    int row, column, rowSpan, columnSpan;
};

QList<Placement> placements(int layout)
{
    switch (layout) {
    case 1:
    case 7:
        return {{"Memo1", 0, 0, 3, 3}};
    case 2:
        return {{"Memo1", 0, 0, 1, 3}, {"Memo2", 1, 0, 2, 3}};
    case 3:
        return {{"Memo1", 0, 0, 1, 3}, {"Memo2", 1, 0, 2, 1}, {"Memo3", 1, 2, 2, 1}};
    case 4:
        return {{"Memo1", 0, 0, 1, 3},
                {"Memo2", 1, 0, 1, 1},
                {"Memo3", 1, 2, 1, 1},
                {"Memo4", 2, 0, 1, 3}};
    case 5:
        return {{"Memo2", 0, 0, 3, 1}, {"Memo3", 0, 2, 3, 1}};
    case 6:
        return {{"Memo2", 0, 0, 2, 3}, {"Memo1", 2, 0, 1, 3}};
    default:
        return {};
    }
}

} // namespace

TTempStart_Page::TTempStart_Page(int layout, QWidget *parent) : QWidget(parent), m_layout(layout)
{
    setObjectName(QStringLiteral("TTempStart_Page%1").arg(layout));
    auto *root = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    for (const Placement &p : placements(layout)) {
        auto *memo = new QPlainTextEdit(
            Pages::borderDefault().replace(QLatin1String("\r\n"), QLatin1String("\n")), this);
        memo->setObjectName(QString::fromLatin1(p.name));
        memo->setAccessibleName(QStringLiteral("Shared border %1").arg(m_borders.size() + 1));
        memo->setTabChangesFocus(true);
        grid->addWidget(memo, p.row, p.column, p.rowSpan, p.columnSpan);
        m_borders.insert(memo->objectName(), memo);
    }
    root->addLayout(grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("Button1"));
    m_ok->setAutoDefault(false);
    buttons->addWidget(m_ok);
    root->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TTempStart_Page::okClicked);
}

QString TTempStart_Page::layoutText() const
{
    QStringList borders;
    for (const char *name : {"Memo1", "Memo2", "Memo3", "Memo4"}) {
        const QPlainTextEdit *memo = m_borders.value(QString::fromLatin1(name));
        borders.append(memo ? memo->toPlainText().replace(u'\n', QLatin1String("\r\n"))
                            : QString());
    }
    return Pages::layoutText(m_layout, borders);
}

TTempStart::TTempStart(TFrameForm &frame, QWidget *parent) : QDialog(parent), m_frame(frame)
{
    setObjectName(QStringLiteral("TTempStart"));
    setWindowTitle(QStringLiteral("Project"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    left->addWidget(
        new QLabel(QStringLiteral("Please choose a shared border to your project"), this));
    auto *pictures = new QGridLayout;
    m_layouts = new QButtonGroup(this);
    for (int k = 1; k <= Pages::LayoutCount; ++k) {
        auto *radio = new QRadioButton(this);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(k));
        radio->setAccessibleName(QStringLiteral("Layout %1").arg(k));
        auto *picture = new QLabel(this);
        picture->setPixmap(QPixmap(QStringLiteral(":/pages/layouts/layout%1.png").arg(k)));
        picture->setObjectName(QStringLiteral("Image%1").arg(k));
        picture->setBuddy(radio);
        m_layouts->addButton(radio, k);
        const int row = (k - 1) / 2, column = ((k - 1) % 2) * 2;
        pictures->addWidget(radio, row, column);
        pictures->addWidget(picture, row, column + 1);
    }
    m_layouts->button(1)->setChecked(true);
    left->addLayout(pictures);
    auto *help = new QLabel(shown(HelpText), this);
    help->setObjectName(QStringLiteral("Label2"));
    help->setWordWrap(true);
    left->addWidget(help);
    left->addStretch(1);
    auto *buttons = new QHBoxLayout;
    m_continue = new QPushButton(QStringLiteral("&Continue "), this);
    m_continue->setObjectName(QStringLiteral("Button1"));
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("Button2"));
    for (QPushButton *b : {m_continue, m_close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    left->addLayout(buttons);
    root->addLayout(left);

    // One host per layout; only the chosen one is shown.
    m_hosts = new QStackedWidget(this);
    m_hosts->setObjectName(QStringLiteral("Panel1"));
    m_hosts->addWidget(new QWidget(m_hosts)); // nothing chosen yet
    for (int k = 1; k <= Pages::LayoutCount; ++k) {
        auto *host = new QWidget(m_hosts);
        host->setObjectName(QStringLiteral("Host%1").arg(k));
        new QVBoxLayout(host);
        m_hosts->addWidget(host);
    }
    m_hosts->setMinimumSize(460, 380);
    root->addWidget(m_hosts, 1);

    connect(m_continue, &QPushButton::clicked, this, &TTempStart::continueClicked);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

QRadioButton *TTempStart::layoutButton(int layout) const
{
    return qobject_cast<QRadioButton *>(m_layouts->button(layout));
}

TTempStart_Page *TTempStart::currentPage() const
{
    QWidget *host = m_hosts->currentWidget();
    return host ? host->findChild<TTempStart_Page *>(QString(), Qt::FindDirectChildrenOnly)
                : nullptr;
}

void TTempStart::continueClicked()
{
    const int k = m_layouts->checkedId();
    if (k < 1)
        return;
    QWidget *host = m_hosts->widget(k);
    // A new form each time; the one it replaces goes.
    for (TTempStart_Page *old :
         host->findChildren<TTempStart_Page *>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    auto *page = new TTempStart_Page(k, host);
    host->layout()->addWidget(page);
    m_hosts->setCurrentWidget(host);
    connect(page, &TTempStart_Page::okClicked, this, [this, page] { pageConfirmed(page); });
    page->show();
}

void TTempStart::pageConfirmed(TTempStart_Page *page)
{
    QString text = Pages::projectPage(page->layoutText());
    m_frame.projectMemo()->setPlainText(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    accept();
    m_frame.startEdit()->setText(QStringLiteral("1"));
    m_frame.newDocument();
}

TTheme::TTheme(TFrameForm &frame, QWidget *parent) : QDialog(parent), m_frame(frame)
{
    setObjectName(QStringLiteral("TTheme"));
    setWindowTitle(QStringLiteral("Theme"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setAccessibleName(QStringLiteral("Themes"));
    auto *themes = new QTreeWidgetItem(QStringList{QStringLiteral("Themes")});
    for (int n = 1; n <= Pages::ThemeCount; ++n)
        themes->addChild(new QTreeWidgetItem(QStringList{QStringLiteral("Theme %1").arg(n)}));
    m_tree->addTopLevelItem(themes);
    themes->setExpanded(true);
    m_tree->setMaximumWidth(160);
    top->addWidget(m_tree);

    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("Preview"));
    m_preview->setFixedSize(384, 284);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    top->addWidget(m_preview, 1);
    root->addLayout(top, 1);

    auto *help = new QLabel(shown(ThemeHelp), this);
    help->setObjectName(QStringLiteral("Label1"));
    help->setWordWrap(true);
    root->addWidget(help);

    auto *buttons = new QHBoxLayout;
    auto *use = new QPushButton(QStringLiteral("Use this theme"), this);
    use->setObjectName(QStringLiteral("Button1"));
    auto *extract = new QPushButton(QStringLiteral("Extract pictures into..."), this);
    extract->setObjectName(QStringLiteral("Button3"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Button2"));
    buttons->addStretch(1);
    for (QPushButton *b : {use, extract, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TTheme::showPreview);
    connect(use, &QPushButton::clicked, this, &TTheme::useTheme);
    connect(extract, &QPushButton::clicked, this, &TTheme::extractPictures);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

int TTheme::selectedTheme() const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    if (!item || !item->parent())
        return 0;
    return item->parent()->indexOfChild(const_cast<QTreeWidgetItem *>(item)) + 1;
}

bool TTheme::selectTheme(int theme)
{
    QTreeWidgetItem *root = m_tree->topLevelItem(0);
    QTreeWidgetItem *item = theme == 0 ? root : root->child(theme - 1);
    if (!item)
        return false;
    m_tree->setCurrentItem(item);
    return true;
}

QString TTheme::archivePath(int theme)
{
    return AppPaths::shippedFile(QStringLiteral("themes/") + Pages::themeArchiveName(theme));
}

void TTheme::showPreview()
{
    const int n = selectedTheme();
    // Selecting the root changes nothing.
    if (n == 0)
        return;
    m_preview->setPixmap(
        QPixmap(QStringLiteral(":/pages/themes/theme%1.png").arg(n, 2, 10, QLatin1Char('0'))));
    m_preview->setAccessibleName(QStringLiteral("Preview of theme %1").arg(n));
}

void TTheme::useTheme()
{
    const int n = selectedTheme();
    if (n == 0)
        return;
    const QString archive = archivePath(n);
    const Pages::ArchiveListing listing = Pages::listArchive(archive);
    // The desktop's handler for archives; the theme page is used either way.
    if (!listing.error.isEmpty())
        QMessageBox::warning(this, windowTitle(),
                             listing.error +
                                 QStringLiteral("\nThe theme page is used all the same."));
    else if (!QProcess::startDetached(QStringLiteral("xdg-open"), {archive}))
        QMessageBox::warning(
            this, windowTitle(),
            QStringLiteral("No program to open \"%1\" could be started. Use \"Extract "
                           "pictures into...\" to unpack its pictures.")
                .arg(archive));
    QString page = Pages::themePage(n);
    m_frame.projectMemo()->setPlainText(page.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    m_frame.startEdit()->setText(QStringLiteral("1"));
    m_frame.newDocument();
    close();
}

void TTheme::extractPictures()
{
    const int n = selectedTheme();
    if (n == 0) {
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("Please choose a theme first."));
        return;
    }
    const QString archive = archivePath(n);
    const Pages::ArchiveListing listing = Pages::listArchive(archive);
    if (!listing.error.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), listing.error);
        return;
    }
    const QString folder = QFileDialog::getExistingDirectory(
        this, QStringLiteral("Extract the pictures of theme %1 into").arg(n), QString(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    if (folder.isEmpty())
        return;
    Pages::ExistingFiles policy = Pages::ExistingFiles::Replace;
    const QStringList existing = Pages::existingNames(listing.names, folder);
    if (!existing.isEmpty()) {
        const auto answer = QMessageBox::question(
            this, windowTitle(),
            QStringLiteral("These files exist already in \"%1\":\n%2\n\nReplace them?")
                .arg(folder, existing.join(QLatin1String(", "))),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
        if (answer == QMessageBox::Cancel)
            return;
        policy =
            answer == QMessageBox::Yes ? Pages::ExistingFiles::Replace : Pages::ExistingFiles::Keep;
    }
    const Pages::ExtractResult result = Pages::extractArchive(archive, folder, policy);
    if (!result.error.isEmpty())
        QMessageBox::warning(this, windowTitle(), result.error);
    else
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("%1 pictures extracted into \"%2\".")
                                     .arg(result.written.size())
                                     .arg(folder));
}
