#pragma once

#include <QWidget>

class BrowserView;

// "Pagelorn Professional - Help": a browser window on the shipped help page.
// A new one opens per command; each is freed when closed.
class THelpfile1 : public QWidget
{
    Q_OBJECT
public:
    explicit THelpfile1(QWidget *owner = nullptr);
    ~THelpfile1() override;

    // Null when the help page or the browser is missing.
    BrowserView *browser() const { return m_browser; }

    static QString helpFile();

private:
    BrowserView *m_browser = nullptr;
};
