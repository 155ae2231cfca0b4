#include "progress_form.h"

#include "ui_progress_form.h"

#include "application.h"
#include "dialogs.h"
#include "file_names.h"
#include "files.h"
#include "fonts.h"
#include "progress_bar.h"

#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

TProgressForm1::TProgressForm1(QWidget* parent) : TForm(parent), ui(std::make_unique<Ui::TProgressForm1>())
{
    ui->setupUi(this);
    // A tool window of its owner: above it, and no task-bar entry of its own.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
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
    for (QLabel* label : {Label1, Label2})
        setCaption(label, label->text());
    // Anchored to all four sides.
    Shape0->setGeometry(0, 0, width() - 1, height());

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Framework::onEvent(Button1, &TPCVFadeButton::clicked, this, &TProgressForm1::Button1Click);
    // The button tells only that it was clicked; whether Shift was held shows in its events.
    Button1->installEventFilter(this);
}

TProgressForm1::~TProgressForm1() = default;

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

void TProgressForm1::showItemCount(int count)
{
    m_itemCount = count;
    m_scale = 1;
    ProgressBar1->setMax(count);
    ProgressBar1->setPosition(0);
}

void TProgressForm1::showPass(int index, const QString& inputFile, const QString& outputFile)
{
    m_inputFile = inputFile;
    m_outputFile = outputFile;
    // The names and the sizes of a new pass show together.
    Timer1Timer();
    ProgressBar1->setPosition(index * m_scale);
    setCaption(Label1,
               Platform::shownFileName(inputFile) + QStringLiteral(" -> ") + Platform::shownFileName(outputFile));
    repaint();
}

void TProgressForm1::showProgress(int index, double itemFraction, int scale)
{
    if (m_scale != scale && scale > 0) {
        m_scale = scale;
        ProgressBar1->setMax(m_itemCount * scale);
    }
    ProgressBar1->setPosition(index * m_scale + int(qBound(0.0, itemFraction, 1.0) * m_scale));
}

void TProgressForm1::showTimeLeft(const QString& text)
{
    ProgressBar1->setTextSuffix(text.isEmpty() ? QString() : QStringLiteral("  ") + text);
}

void TProgressForm1::showStill(const QImage& still)
{
    if (still.isNull())
        Image1->clear();
    else
        Image1->setPixmap(QPixmap::fromImage(still));
}

void TProgressForm1::showCancelFailure()
{
    Framework::showMessage(QString::fromUtf8("変換を中止できませんでした。"));
}

void TProgressForm1::Timer1Timer()
{
    // Errors here only leave the caption as it was.
    try {
        InputSize = Platform::fileSize(m_inputFile).value_or(-1);
        OutputSize = Platform::fileSize(m_outputFile).value_or(-1);
        setCaption(Label2, sizeCaption(InputSize, OutputSize));
    } catch (...) {
    }
}

void TProgressForm1::Button1Click()
{
    if (std::exchange(m_shiftClick, false))
        emit stopRequested();
    else
        emit cancelRequested();
}

bool TProgressForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Button1 && event->type() == QEvent::MouseButtonRelease)
        m_shiftClick = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier;
    return TForm::eventFilter(watched, event);
}

void TProgressForm1::mousePressEvent(QMouseEvent* event)
{
    // The bar and the cancel button act as windows of their own: a press on them never drags the window.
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
