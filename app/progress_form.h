#pragma once

#include "form.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace Ui {
class TProgressForm1;
}
class QImage;
class QLabel;
class QTimer;
class TShape;
class TPanel;
class TdxfProgressBar;
class TPCVFadeButton;

// The small window a conversion run shows: a still of the clip, "in -> out" names, both file
// sizes every second and the progress over the list; "×" asks for the file being converted to
// be cancelled, Shift with "×" for the whole run to stop. It shows what it is given and knows nothing of the run
// itself. It is dragged by its own surface, but not by the bar or the cancel button.
class TProgressForm1 : public TForm
{
    Q_OBJECT
public:
    explicit TProgressForm1(QWidget* parent = nullptr);
    ~TProgressForm1() override;

    TShape* Shape1;
    QTimer* Timer1;
    QLabel* Image1;
    TShape* Shape0;
    TdxfProgressBar* ProgressBar1;
    QLabel* Label1;
    QLabel* Label2;
    TPanel* Panel1;
    TPCVFadeButton* Button1;

    // Sizes in bytes at the last tick (true sizes, also beyond 2 GiB); -1 when not readable.
    qint64 InputSize = 0;
    qint64 OutputSize = 0;

    // The progress bar runs over this many items, from the first.
    void showItemCount(int count);
    // A pass begins: the item's place on the bar, the two names, and the files to measure.
    void showPass(int index, const QString& inputFile, const QString& outputFile);
    // The part of the item done, when the encoder tells it: from then on the bar counts each
    // item as `scale` steps, so it moves within a file; at an item's start it reads as before.
    void showProgress(int index, double itemFraction, int scale);
    // The time the run still needs, after the percentage ("残り 1:05"); empty shows the
    // percentage alone.
    void showTimeLeft(const QString& text);
    // The clip's still; a null picture clears it.
    void showStill(const QImage& still);
    // The cancel found no encoder it could end.
    void showCancelFailure();

    // Shows both sizes of the current files.
    void Timer1Timer();
    // Asks for the file being converted to be ended; with Shift held, the whole run.
    void Button1Click();

    // "NKB -> MKB", by 1000 and truncated; an unreadable file (-1) shows as 0KB.
    static QString sizeCaption(qint64 inputSize, qint64 outputSize);

    // Sets a label's text and fits its width to it.
    static void setCaption(QLabel* label, const QString& text);

signals:
    void cancelRequested();
    void stopRequested();

public:
    bool eventFilter(QObject* watched, QEvent* event) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TProgressForm1> ui;
    QString m_inputFile;
    QString m_outputFile;
    int m_itemCount = 0;
    int m_scale = 1;           // the bar's steps per item
    bool m_shiftClick = false; // Shift was held when "×" was let go
};
