#include "tags/ex_characters.h"

#include "editor/edit_form.h"
#include "shell/frame_form.h"
#include "tags/attribute_tags.h"
#include "tags/tag_controls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPointer<TExCharacters> &currentWindow()
{
    static QPointer<TExCharacters> window;
    return window;
}

} // namespace

TExCharacters *TExCharacters::current()
{
    return currentWindow();
}

TExCharacters::TExCharacters(TFrameForm *frame)
    : QWidget(frame, Qt::Tool | Qt::WindowStaysOnTopHint), m_frame(frame)
{
    setObjectName(QStringLiteral("TExCharacters"));
    setWindowTitle(QStringLiteral("Extended Characters"));
    setAttribute(Qt::WA_DeleteOnClose);
    currentWindow() = this;

    auto *root = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setSpacing(1);
    root->addLayout(grid);
    const QList<QList<Tags::ExtendedCharacter>> &rows = Tags::extendedCharacterRows();
    // One width for every button, so the columns line up under "tm".
    const int side = fontMetrics().height() + 8;
    const int buttonWidth =
        std::max(side, fontMetrics().horizontalAdvance(QStringLiteral("tm")) + 14);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const Tags::ExtendedCharacter &ch = rows[r][c];
            auto *b = new QPushButton(ch.shown, this);
            b->setObjectName(QStringLiteral("SpeedButton%1").arg(m_buttons.size() + 1));
            b->setAccessibleName(ch.code);
            b->setToolTip(ch.code);
            b->setFixedSize(buttonWidth, side);
            b->setAutoDefault(false);
            b->setFocusPolicy(Qt::TabFocus);
            const QString code = ch.code;
            connect(b, &QPushButton::clicked, this, [this, code] { m_code->setText(code); });
            grid->addWidget(b, r, c);
            m_buttons.append(b);
        }
    }

    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("HTML Code"), this);
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("Edit1"));
    labelField(label, m_code);
    m_insert = new QPushButton(QStringLiteral("&Insert"), this);
    m_insert->setObjectName(QStringLiteral("InsertButton"));
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    row->addWidget(label);
    row->addWidget(m_code, 1);
    row->addWidget(m_insert);
    row->addWidget(m_close);
    root->addLayout(row);

    // Several windows may be open: the frame's builder reads this one.
    connect(m_insert, &QPushButton::clicked, this, [this] {
        currentWindow() = this;
        m_frame->runCommand(QStringLiteral("Knap_ExCharaters"));
    });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    // Opens over the lower part of the frame, clear of the editor's first lines.
    adjustSize();
    const QRect f = frame->geometry();
    move(f.x() + std::max(0, (f.width() - width()) / 2),
         f.y() + std::max(0, f.height() - height() - 60));
}
