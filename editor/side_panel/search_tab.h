#pragma once

#include <QWidget>

class FileSearcher;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class TEditForm;

// "Search": finds files by mask below a folder on a worker thread; hits are
// appended as they arrive, and the results of several searches accumulate.
class SearchTab : public QWidget
{
    Q_OBJECT
public:
    explicit SearchTab(TEditForm *doc, QWidget *parent = nullptr);
    ~SearchTab() override;

    QLineEdit *maskEdit() const { return m_mask; }
    QLineEdit *directoryEdit() const { return m_directory; }
    QPushButton *searchButton() const { return m_search; }
    QListWidget *results() const { return m_results; }
    QMenu *resultMenu() const { return m_menu; }
    bool isSearching() const;

    void startSearch();
    void editResult();
    void insertLink();

Q_SIGNALS:
    void searchFinished();

private:
    TEditForm *m_doc;
    QLineEdit *m_mask = nullptr;
    QLineEdit *m_directory = nullptr;
    QPushButton *m_search = nullptr;
    QLabel *m_status = nullptr;
    QListWidget *m_results = nullptr;
    QMenu *m_menu = nullptr;
    FileSearcher *m_searcher = nullptr;
};
