#pragma once

#include "tools/gif/gif_image.h"

#include <QDialog>

#include <memory>

class QAction;
class QLabel;
class QSlider;
class QTimer;
class QToolBar;

// Plays an animation with each frame's own delay and disposal method.
class TPreviewForm : public QDialog
{
    Q_OBJECT
public:
    TPreviewForm(const TGifImage &image, bool looping, QWidget *parent = nullptr);
    ~TPreviewForm() override;

    int index() const { return m_index; }
    bool isPlaying() const { return m_playing; }
    QAction *action(const QString &caption) const;
    // The screen as last shown.
    QImage shownImage() const { return m_shown; }

    void play();
    void stop();
    void showFrame(int index);

Q_SIGNALS:
    void frameShown(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void advance();
    void updateButtons();

    const TGifImage &m_image;
    bool m_looping;
    int m_index = -1;
    bool m_playing = false;
    int m_loopsLeft = 0;
    std::unique_ptr<GifCanvas> m_canvas;
    QImage m_shown;
    QToolBar *m_toolbar = nullptr;
    QLabel *m_frameNumber = nullptr;
    QLabel *m_picture = nullptr;
    QSlider *m_slider = nullptr;
    QTimer *m_timer = nullptr;
};

// Picks a colour out of a palette; cells past the palette's end are grey.
class TPaletteForm : public QDialog
{
    Q_OBJECT
public:
    TPaletteForm(const QList<QRgb> &palette, const QColor &current, QWidget *parent = nullptr);

    // Shows the picker; returns the picked colour, or current when cancelled.
    static QColor pick(QWidget *parent, const QList<QRgb> &palette, const QColor &current);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    int cellSize() const { return m_cell; }
    int selected() const { return m_selected; }
    void setSelected(int cell);
    QColor selectedColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect cellRect(int cell) const;

    QList<QRgb> m_palette;
    QColor m_current;
    int m_columns = 8;
    int m_rows = 2;
    int m_cell = 31;
    int m_selected = -1;
    int m_gridHeight = 0;
};
