#pragma once

#include "scripts/dhtml_widgets.h"

#include <QColor>
#include <QDialog>

class BrowserView;
class EditorControl;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

// A DHTML assistant: "The Code" holds the fields, "Source" the script they
// make and "Preview" that script in a browser. Every tab switch regenerates
// the script and writes it to the assistant test file, which the preview
// shows; "&Ok" regenerates and hands the script to the active document.
class TDhtmlAssistant : public QDialog
{
    Q_OBJECT
public:
    ~TDhtmlAssistant() override;

    // Rebuilds the source and rewrites the test file. False (after telling
    // the user) when the file cannot be written; the source is new anyway.
    bool regenerate();
    int regenerations() const { return m_regenerations; }

    QTabWidget *pages() const { return m_pages; }
    EditorControl *source() const { return m_source; }
    BrowserView *previewBrowser() const { return m_browser; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *closeButton() const { return m_close; }

Q_SIGNALS:
    void previewLoaded(bool ok);

protected:
    TDhtmlAssistant(const QString &className, const QString &caption, const QString &description,
                    Dhtml::HandOver handOver, QWidget *parent);

    // The script for the fields as they stand.
    virtual QString generate() const = 0;

    QGridLayout *fieldGrid() const { return m_grid; }
    QVBoxLayout *codeLayout() const { return m_codeLayout; }
    QLineEdit *addEdit(const QString &label, const QString &objectName,
                       const QString &initial = {});
    // A row of the scheme box ("Url") and the address after it ("Edit2").
    void addAddressRow(const QString &label);
    // The text of the field with this object name, as the template takes it.
    QString fieldText(const QString &objectName) const;
    // The colour of the last colour dialog, shared by the colour fields.
    QColor &lastColour() { return m_lastColour; }

    void showEvent(QShowEvent *e) override;

private:
    void tabChanged();
    void showPreview();
    void confirm();

    Dhtml::HandOver m_handOver;
    QTabWidget *m_pages = nullptr;
    QVBoxLayout *m_codeLayout = nullptr;
    QGridLayout *m_grid = nullptr;
    QWidget *m_previewPage = nullptr;
    BrowserView *m_browser = nullptr;
    EditorControl *m_source = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;
    QList<QComboBox *> m_schemeBoxes;
    QColor m_lastColour = Qt::black;
    int m_regenerations = 0;
};

class TDHTML_Bookmark : public TDhtmlAssistant
{
    Q_OBJECT
public:
    TDHTML_Bookmark(Dhtml::HandOver handOver, QWidget *parent);

protected:
    QString generate() const override;
};

class TDHTML_Button : public TDhtmlAssistant
{
    Q_OBJECT
public:
    TDHTML_Button(Dhtml::HandOver handOver, QWidget *parent);

protected:
    QString generate() const override;
};

class TDHTML_Marquee : public TDhtmlAssistant
{
    Q_OBJECT
public:
    TDHTML_Marquee(Dhtml::HandOver handOver, QWidget *parent);

protected:
    QString generate() const override;
};

// The two menu assistants collect their entries through "Add Item".
class TDhtmlItemAssistant : public TDhtmlAssistant
{
    Q_OBJECT
public:
    QPushButton *addItemButton() const { return m_addItem; }

protected:
    using TDhtmlAssistant::TDhtmlAssistant;
    void addItemGroup();
    virtual QString itemLine(const QString &url, const QString &description) = 0;
    QString items() const;

private:
    void addItem();

    QLineEdit *m_url = nullptr;
    QLineEdit *m_description = nullptr;
    QPlainTextEdit *m_items = nullptr;
    QPushButton *m_addItem = nullptr;
};

class TDHTML_Menu : public TDhtmlItemAssistant
{
    Q_OBJECT
public:
    TDHTML_Menu(Dhtml::HandOver handOver, QWidget *parent);

protected:
    QString generate() const override;
    QString itemLine(const QString &url, const QString &description) override;
};

class TDHTML_DropdownMenu : public TDhtmlItemAssistant
{
    Q_OBJECT
public:
    TDHTML_DropdownMenu(Dhtml::HandOver handOver, QWidget *parent);

protected:
    QString generate() const override;
    QString itemLine(const QString &url, const QString &description) override;

private:
    int m_counter = -1;
};

class TDHTML_Tooltip : public TDhtmlAssistant
{
    Q_OBJECT
public:
    TDHTML_Tooltip(Dhtml::HandOver handOver, QWidget *parent);

protected:
    QString generate() const override;
};
