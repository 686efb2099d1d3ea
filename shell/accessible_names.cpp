#include "shell/accessible_names.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QTextDocumentFragment>

namespace {

// Marks a name this code gave, so that it may follow the label later.
constexpr char AutoName[] = "pagelornLabelName";

bool takesFocus(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) != 0;
}

// The control inside w that a label beside w names.
QWidget *controlIn(QWidget *w)
{
    if (!w || qobject_cast<QLabel *>(w))
        return nullptr;
    // A button carries its own caption.
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->text().isEmpty())
        return nullptr;
    if (takesFocus(w))
        return w->focusProxy() ? w->focusProxy() : w;
    // A compound field (an edit with a browse button) is named by its first
    // control that takes the focus.
    for (QWidget *child : w->findChildren<QWidget *>()) {
        if (takesFocus(child) && !qobject_cast<QAbstractButton *>(child))
            return child;
    }
    return nullptr;
}

QWidget *widgetAt(QLayoutItem *item)
{
    return item ? item->widget() : nullptr;
}

// The layout holding w directly, searched from root down.
QLayout *layoutHolding(QLayout *root, const QWidget *w, int *index)
{
    if (!root)
        return nullptr;
    for (int i = 0; i < root->count(); ++i) {
        QLayoutItem *item = root->itemAt(i);
        if (item->widget() == w) {
            *index = i;
            return root;
        }
        if (QLayout *found = layoutHolding(item->layout(), w, index))
            return found;
    }
    return nullptr;
}

QWidget *neighbourOf(const QLabel *label)
{
    QWidget *parent = label->parentWidget();
    int index = -1;
    QLayout *layout = parent ? layoutHolding(parent->layout(), label, &index) : nullptr;
    if (!layout)
        return nullptr;
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        int row = -1;
        QFormLayout::ItemRole role{};
        form->getItemPosition(index, &row, &role);
        return role == QFormLayout::LabelRole
                   ? controlIn(widgetAt(form->itemAt(row, QFormLayout::FieldRole)))
                   : nullptr;
    }
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        if (QWidget *right = controlIn(widgetAt(grid->itemAtPosition(row, column + columnSpan))))
            return right;
        // Under the label, unless the control there has a label of its own
        // on its left.
        if (column > 0 &&
            qobject_cast<QLabel *>(widgetAt(grid->itemAtPosition(row + rowSpan, column - 1))))
            return nullptr;
        return controlIn(widgetAt(grid->itemAtPosition(row + rowSpan, column)));
    }
    if (auto *box = qobject_cast<QBoxLayout *>(layout)) {
        if (box->direction() != QBoxLayout::LeftToRight &&
            box->direction() != QBoxLayout::TopToBottom)
            return nullptr;
        for (int i = index + 1; i < box->count(); ++i) {
            if (box->itemAt(i)->spacerItem())
                continue;
            return controlIn(widgetAt(box->itemAt(i)));
        }
    }
    return nullptr;
}

// A label's text as a name.
QString fromLabelText(const QString &text)
{
    QString plain =
        Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    QString out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain.at(i) == u'&' && i + 1 < plain.size())
            ++i;
        out += plain.at(i);
    }
    out = out.simplified();
    while (out.endsWith(u':'))
        out.chop(1);
    return out.trimmed();
}

// A control may stand beside one label and be the buddy of another; the buddy
// wins.
constexpr char FromBuddy[] = "pagelornLabelNameFromBuddy";

void nameFrom(const QLabel *label, bool buddyOnly)
{
    QWidget *control = label->buddy();
    // A label shown beside another (a caption and its value) keeps its own
    // text, which is what it says.
    if (qobject_cast<QLabel *>(control))
        return;
    const bool fromBuddy = control != nullptr;
    if (!control && !buddyOnly)
        control = neighbourOf(label);
    if (!control)
        return;
    const QString name = fromLabelText(label->text());
    if (name.isEmpty())
        return;
    const QString current = control->accessibleName();
    if (!current.isEmpty() && current != control->property(AutoName).toString())
        return;
    if (!fromBuddy && control->property(FromBuddy).toBool())
        return;
    control->setAccessibleName(name);
    control->setProperty(AutoName, name);
    control->setProperty(FromBuddy, fromBuddy);
}

class Watcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() == QEvent::Polish) {
            if (auto *label = qobject_cast<QLabel *>(watched))
                nameFrom(label, true);
        } else if (e->type() == QEvent::Show && watched->isWidgetType()) {
            if (auto *w = static_cast<QWidget *>(watched); w->isWindow())
                AccessibleNames::nameControls(w);
        }
        return false;
    }
};

} // namespace

namespace AccessibleNames {

void install()
{
    static QPointer<Watcher> watcher;
    if (watcher || !qApp)
        return;
    watcher = new Watcher(qApp);
    qApp->installEventFilter(watcher);
}

void nameControls(QWidget *root)
{
    const QList<QLabel *> labels = root->findChildren<QLabel *>();
    for (const QLabel *label : labels)
        nameFrom(label, false);
}

} // namespace AccessibleNames
