#include "progress_form.h"

#include "ui_progress_form.h"

#include "application.h"
#include "dialogs.h"
#include "files.h"
#include "fonts.h"
#include "main_form.h"
#include "process.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

TProgressForm1* ProgressForm1 = nullptr;

TProgressForm1::TProgressForm1(QWidget* parent) : TForm(parent), ui(std::make_unique<Ui::TProgressForm1>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(401, 72);
    Framework::usePixelSizes(this);
    setDragByBackground(true);

    Shape1 = ui->Shape1;
    Image1 = ui->Image1;
    Shape0 = ui->Shape0;
    ProgressBar1 = ui->ProgressBar1;
    Label1 = ui->Label1;
    Label2 = ui->Label2;
    Panel1 = ui->Panel1;
    Button1 = ui->Button1;
    setCancelMark(cmNoCancel);
    for (QLabel* label : {Label1, Label2})
        setCaption(label, label->text());
    // Anchored to all four sides.
    Shape0->setGeometry(0, 0, width() - 1, height());

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Framework::onEvent(Button1, &TPCVFadeButton::clicked, this, &TProgressForm1::Button1Click);
}

TProgressForm1::~TProgressForm1()
{
    if (ProgressForm1 == this)
        ProgressForm1 = nullptr;
}

void TProgressForm1::setCaption(QLabel* label, const QString& text)
{
    label->setText(text);
    label->resize(label->sizeHint().width(), 14);
}

QString TProgressForm1::sizeCaption(qint64 inputSize, qint64 outputSize)
{
    return QString::number(inputSize / 1000) + QStringLiteral("KB -> ") + QString::number(outputSize / 1000) +
           QStringLiteral("KB");
}

int TProgressForm1::CancelMark() const
{
    return Button1->Tag();
}

void TProgressForm1::setCancelMark(int mark)
{
    Button1->setTag(mark);
}

void TProgressForm1::Timer1Timer()
{
    // Errors here only leave the caption as it was.
    try {
        const QString input = MainForm1 ? MainForm1->InputFile : QString();
        const QString output = MainForm1 ? MainForm1->OutputFile : QString();
        InputSize = Platform::fileSize(input).value_or(-1);
        OutputSize = Platform::fileSize(output).value_or(-1);
        setCaption(Label2, sizeCaption(InputSize, OutputSize));
    } catch (...) {
    }
}

void TProgressForm1::Button1Click()
{
    const bool cancelled = MainForm1 && Platform::terminateProcessById(MainForm1->EncoderProcess.processId);
    setCancelMark(cancelled ? cmCancelled : cmCancelFailed);
    if (!cancelled)
        Framework::showMessage(QString::fromUtf8("変換を中止できませんでした。"));
}

void TProgressForm1::mousePressEvent(QMouseEvent* event)
{
    // The bar and the cancel button are windows of their own on the original: no drag there.
    QWidget* under = childAt(event->position().toPoint());
    for (QWidget* own : {static_cast<QWidget*>(ProgressBar1), static_cast<QWidget*>(Panel1)}) {
        if (under && (under == own || own->isAncestorOf(under))) {
            event->accept();
            return;
        }
    }
    TForm::mousePressEvent(event);
}

void TProgressForm1::showEvent(QShowEvent* event)
{
    // Centred on the desktop, wherever the main window stands.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    TForm::showEvent(event);
}
