// The reference for the start-up benchmark: the least a Qt program does to show one
// 400 x 589 window. It quits once the window has been painted.
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override { QTimer::singleShot(0, qApp, &QCoreApplication::quit); }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Window window;
    window.resize(400, 589);
    window.show();
    return QApplication::exec();
}
