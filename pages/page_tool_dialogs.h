#pragma once

#include "pages/page_tools.h"
#include "tags/tag_dialog.h"

class QLineEdit;
class QPlainTextEdit;

// "Search Engine": entries collected with "Add" into an editable list, built
// into a client-side search script and box.
class TSearch : public TTagDialog
{
    Q_OBJECT
public:
    explicit TSearch(QWidget *parent = nullptr);
    static Tags::DialogInfo dialogInfo();

    QPlainTextEdit *entries() const { return m_entries; }
    QPushButton *addButton() const { return m_add; }
    void add();
    QString build() const override;

private:
    QPlainTextEdit *m_entries;
    QLineEdit *m_description;
    QLineEdit *m_keyword;
    QLineEdit *m_url;
    QPushButton *m_add;
    int m_next = 0;
};

// "Link Combobox": options collected with "Add", built into a drop-down list
// of links with a "Go" button.
class TLinkCombobox : public TTagDialog
{
    Q_OBJECT
public:
    explicit TLinkCombobox(QWidget *parent = nullptr);
    static Tags::DialogInfo dialogInfo();

    QPlainTextEdit *options() const { return m_options; }
    QPushButton *addButton() const { return m_add; }
    void add();
    QString build() const override;

private:
    QPlainTextEdit *m_options;
    QLineEdit *m_url;
    QLineEdit *m_description;
    QPushButton *m_add;
};

// "Channel": writes a channel definition file into the folder the user
// chooses and inserts a link to it. The folder browser comes up whenever the
// dialog becomes the active window.
class TChannel : public TTagDialog
{
    Q_OBJECT
public:
    explicit TChannel(QWidget *parent = nullptr);
    static Tags::DialogInfo dialogInfo();

    QString saveFolder() const { return m_folder; }
    Pages::ChannelFields fields() const;
    QString build() const override;
    // Writes the file; false (after telling the user) when it could not be.
    bool writeChannelFile();

protected:
    bool event(QEvent *e) override;

private:
    void browseFolder();

    QString m_folder;
    bool m_browsing = false;
    bool m_ignoreNextActivation = false;
};
