#pragma once

#include "tools/gif/gif_image.h"

#include <QDialog>
#include <QPointer>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QScrollBar;
class QSpinBox;
class QTabWidget;
class QToolBar;
class TColorSwatch;
class TThumbnail;

// Where a frame is drawn inside a thumbnail's drawing area: scaled down by one
// factor when the reference (screen or frame) does not fit, else as it is.
QRect thumbnailPlacement(const QSize &area, const QSize &reference, const QPoint &offset,
                         const QSize &frame);

// The GIF animator: builds and edits an animation, frame by frame.
class TAnimatorForm : public QDialog
{
    Q_OBJECT
public:
    static const QString Caption;

    explicit TAnimatorForm(QWidget *parent = nullptr);
    ~TAnimatorForm() override;

    // Creates the window, shows it modally and frees it when it closes.
    static void execute(QWidget *parent = nullptr);

    TGifImage &image() { return m_image; }
    QString fileName() const { return m_fileName; }
    bool isModified() const { return m_modified; }
    int firstThumbnail() const { return m_first; }
    QAction *action(const QString &caption) const;

    // The commands, as the toolbar runs them.
    void newAnimation();
    void open();
    bool openFile(const QString &path);
    void save();
    void saveAs();
    void insert();
    bool insertFile(const QString &path);
    void cut();
    void copy();
    void paste();
    void deleteFrame();
    void moveUp();
    void moveDown();
    void grayscale();
    void preview();
    void about();
    void showFrame(int index);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildToolbar();
    QWidget *buildOptions();
    QWidget *buildAnimation();
    QWidget *buildImage();
    void imageChanged();
    void refreshFields();
    void updateButtons();
    void updateTitle();
    void repaintThumbnails();
    bool askToSave();
    void addPicture(const QImage &picture);
    void addFrameAsIs(const GifFrame &frame);
    bool progress(TGifImage::Stage stage, int percent, const QString &message);
    void setStatus(const QString &text);
    void setModified(bool modified);
    bool clipboardUsable() const;
    void pickBackground();
    void pickTransparent();
    void loopingEdited();
    bool editsIgnored() const { return m_loading || m_refreshing; }

    TGifImage m_image;
    QString m_fileName;
    QString m_openFolder;
    QString m_saveFolder;
    bool m_modified = false;
    int m_first = -1;
    bool m_loading = false;
    bool m_cancel = false;
    bool m_refreshing = false;
    int m_lastProgress = 0;

    QToolBar *m_toolbar = nullptr;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_optionsTab = nullptr;
    QWidget *m_animationTab = nullptr;
    QWidget *m_imageTab = nullptr;
    QComboBox *m_depth = nullptr;
    QCheckBox *m_thumbnailsBox = nullptr;
    QCheckBox *m_flatButtons = nullptr;
    QCheckBox *m_alwaysOnTop = nullptr;

    QLabel *m_screenWidth = nullptr;
    QLabel *m_screenHeight = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_version = nullptr;
    TColorSwatch *m_background = nullptr;
    QCheckBox *m_looping = nullptr;
    QCheckBox *m_forever = nullptr;
    QLabel *m_repeatLabel = nullptr;
    QSpinBox *m_repeat = nullptr;
    QPlainTextEdit *m_trailing = nullptr;

    QLabel *m_frameWidth = nullptr;
    QLabel *m_frameHeight = nullptr;
    QSpinBox *m_left = nullptr;
    QSpinBox *m_top = nullptr;
    QSpinBox *m_duration = nullptr;
    QComboBox *m_undraw = nullptr;
    QCheckBox *m_transparency = nullptr;
    QLabel *m_transparentLabel = nullptr;
    TColorSwatch *m_transparent = nullptr;
    QPlainTextEdit *m_frameComment = nullptr;

    std::array<TThumbnail *, 4> m_thumbs{};
    std::array<QLabel *, 4> m_thumbCaptions{};
    std::array<QLabel *, 4> m_thumbNumbers{};
    QScrollBar *m_scroll = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
};
