#pragma once

#include <QColor>
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The layout the three converters share: an input file, an output file or
// folder, "GO!" and "Exit". Each result is told in a message box.
class TGifConverterForm : public QDialog
{
    Q_OBJECT
public:
    QLineEdit *input() const { return m_input; }
    QLineEdit *output() const { return m_output; }
    QPushButton *goButton() const { return m_go; }

protected:
    enum class OutputKind
    {
        BitmapFile,
        GifFile,
        Folder
    };
    TGifConverterForm(const QString &title, const QString &inputFilter, OutputKind output,
                      const QString &outputLabel, QWidget *parent);

    // The window's own work: the library's code and the two messages.
    struct Outcome
    {
        int code;
        QString success;
        QString failure; // %1 the code, %2 its text
    };
    virtual Outcome convert() = 0;
    virtual void inputChosen() {}
    QLayout *extraArea() const { return m_extra; }

private:
    void browseInput();
    void browseOutput();

    QString m_inputFilter;
    OutputKind m_outputKind;
    QLineEdit *m_input = nullptr;
    QLineEdit *m_output = nullptr;
    QPushButton *m_go = nullptr;
    QLayout *m_extra = nullptr;
};

// "Bitmap to GIF Conversion".
class Tbmptogif : public TGifConverterForm
{
    Q_OBJECT
public:
    explicit Tbmptogif(QWidget *parent = nullptr);
    QColor transparentColor() const { return m_color; }

protected:
    Outcome convert() override;
    void inputChosen() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setColor(const QColor &color);

    QCheckBox *m_interlaced = nullptr;
    QCheckBox *m_transparent = nullptr;
    QLabel *m_swatch = nullptr;
    QLabel *m_progress = nullptr;
    QColor m_color = Qt::black;
};

// "GIF to Bitmap Conversion".
class Tgiftobmp : public TGifConverterForm
{
    Q_OBJECT
public:
    explicit Tgiftobmp(QWidget *parent = nullptr);

protected:
    Outcome convert() override;
};

// "GIF De-Animation": every frame as a numbered bitmap.
class Tdeanimation : public TGifConverterForm
{
    Q_OBJECT
public:
    explicit Tdeanimation(QWidget *parent = nullptr);

protected:
    Outcome convert() override;
};
