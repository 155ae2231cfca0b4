#pragma once

#include "form.h"

#include <QtGlobal>

#include <memory>

namespace Ui {
class TProgressForm1;
}
class QLabel;
class QTimer;
class TShape;
class TPanel;
class TdxfProgressBar;
class TPCVFadeButton;

// What became of the cancel of the running encoder. The run arms the mark before each encoder
// starts; the cancel writes one of the two outcomes, so the run can tell all three apart.
enum TCancelMark { cmNoCancel = -1, cmCancelFailed = 0, cmCancelled = 1 };

// The small window a conversion run shows: a still of the clip, "in -> out" names, both file
// sizes every second and the progress over the list; "×" cancels the running encoder. It is
// dragged by its own surface, but not by the bar or the cancel button.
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

    // The cancel mark (see TCancelMark), kept in the cancel button's Tag.
    int CancelMark() const;
    void setCancelMark(int mark);

    // Shows both sizes of the run's current files.
    void Timer1Timer();
    // Terminates the encoder of the current pass.
    void Button1Click();

    // "NKB -> MKB", by 1000 and truncated; an unreadable file (-1) shows as 0KB.
    static QString sizeCaption(qint64 inputSize, qint64 outputSize);

    // Sets a label's text and fits its width to it.
    static void setCaption(QLabel* label, const QString& text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TProgressForm1> ui;
};

extern TProgressForm1* ProgressForm1;
