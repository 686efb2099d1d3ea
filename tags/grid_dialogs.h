#pragma once

#include "tags/tag_dialog.h"

class QComboBox;
class QLabel;
class QRadioButton;
class QTableWidget;
class QTabWidget;
class TColourEdit;
class TPreviewPane;
class TSpinEdit;

// "Table": a grid of cells sized by two count boxes, the table's attributes,
// and a preview of the block.
class Ttable : public TTagDialog
{
    Q_OBJECT
public:
    explicit Ttable(QWidget *parent = nullptr);

    QString build() const override;

    QTabWidget *pages() const { return m_pages; }
    QTableWidget *grid() const { return m_grid; }
    TPreviewPane *previewPane() const { return m_preview; }

private:
    void tabChanged(int index);

    QTabWidget *m_pages = nullptr;
    QTableWidget *m_grid = nullptr;
    TPreviewPane *m_preview = nullptr;
    TSpinEdit *m_border = nullptr;
    TSpinEdit *m_width = nullptr;
    TSpinEdit *m_cellpadding = nullptr;
    TSpinEdit *m_cellspacing = nullptr;
    QComboBox *m_align = nullptr;
    TColourEdit *m_color = nullptr;
};

// "List": a one-column grid of items, ordered or not, and a preview.
class TList : public TTagDialog
{
    Q_OBJECT
public:
    explicit TList(QWidget *parent = nullptr);

    QString build() const override;

    QTabWidget *pages() const { return m_pages; }
    QTableWidget *grid() const { return m_grid; }
    TPreviewPane *previewPane() const { return m_preview; }

private:
    void showTypeBox();
    void tabChanged(int index);

    QTabWidget *m_pages = nullptr;
    QTableWidget *m_grid = nullptr;
    TPreviewPane *m_preview = nullptr;
    QRadioButton *m_ordered = nullptr;
    QRadioButton *m_unordered = nullptr;
    QLabel *m_typeLabel = nullptr;
    QComboBox *m_orderedType = nullptr;
    QComboBox *m_unorderedType = nullptr;
};
