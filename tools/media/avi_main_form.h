#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TDCAVIPlay;

// "AVI Player": a clip in a resizable tool window, with its header report.
class TAVI_MainForm : public QWidget
{
    Q_OBJECT
public:
    explicit TAVI_MainForm(QWidget *parent = nullptr);
    ~TAVI_MainForm() override;

    TDCAVIPlay *player() const { return m_player; }
    QListWidget *listBox() const { return m_list; }

    // "Load" with a path already chosen: caption, file, "Info", "Play".
    void loadFile(const QString &path);
    void load();             // "Load"
    void playAll();          // "Play"
    void seekToEdit();       // "Seek"
    void appendInfo();       // "Info"
    void chooseBackground(); // "Transparent Color..."
    void setBackground(const QColor &colour);

private:
    TDCAVIPlay *m_player = nullptr;
    QLineEdit *m_seekEdit = nullptr;
    QLineEdit *m_frameEdit = nullptr;
    QListWidget *m_list = nullptr;
    QString m_path;
};
