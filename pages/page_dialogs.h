#pragma once

#include "pages/page_builders.h"
#include "tags/tag_dialog.h"

#include <QDialog>

class QRadioButton;
class QTabWidget;
class QTreeWidget;

// "HTML Start": document type, title, background image and five colours for
// a whole new page. "&Ok" runs Knap_Start, which replaces the document.
class ThtmlStart : public TTagDialog
{
    Q_OBJECT
public:
    explicit ThtmlStart(QWidget *parent = nullptr);
    static Tags::DialogInfo dialogInfo();

    Pages::StartPageFields fields() const;
    QString build() const override;
};

// A homepage wizard: numbered pages of fields; "&Ok" builds the page and runs
// the wizard's hidden command, which inserts it at the caret; "&Close" leaves.
class TWizard : public TTagDialog
{
    Q_OBJECT
public:
    TWizard(const Pages::WizardInfo &info, QWidget *parent = nullptr);

    QTabWidget *pages() const { return m_pages; }
    Pages::WizardFields fields() const;
    QString build() const override;

private:
    QString (*m_builder)(const Pages::WizardFields &);
    QStringList m_names;
    QTabWidget *m_pages;
};

class TWizard1 : public TWizard
{
    Q_OBJECT
public:
    explicit TWizard1(QWidget *parent = nullptr);
};

class TWizard2 : public TWizard
{
    Q_OBJECT
public:
    explicit TWizard2(QWidget *parent = nullptr);
};

class TWizard3 : public TWizard
{
    Q_OBJECT
public:
    explicit TWizard3(QWidget *parent = nullptr);
};

// "Templates": a list of example pages, made the whole document ("Clear All")
// or inserted at the caret ("At Mouse-cursor"). Stays open and on top until
// "Close"; every "&Ok" acts on the document active at that moment.
class TTemplates1 : public QDialog
{
    Q_OBJECT
public:
    explicit TTemplates1(QWidget *parent = nullptr);
    // The most recently created window; null once it is closed.
    static TTemplates1 *current();

    QTreeWidget *tree() const { return m_tree; }
    QRadioButton *clearAll() const { return m_clearAll; }
    QRadioButton *atCursor() const { return m_atCursor; }
    // The selected caption, or empty.
    QString selectedCaption() const;
    bool selectCaption(const QString &caption);

Q_SIGNALS:
    // "&Ok" with a template selected: the hidden command to run.
    void okClicked(const QString &command);

private:
    QTreeWidget *m_tree;
    QRadioButton *m_clearAll;
    QRadioButton *m_atCursor;
};
