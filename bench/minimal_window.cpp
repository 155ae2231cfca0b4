// References for the start-up benchmark: the least a Qt program does to show one 400 x 589
// window, and (with --text) the same window drawing one line of Japanese text, which is what
// loading fonts costs any window that shows text. Each prints the moment of its first paint on
// the monotonic clock and quits.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

class Window : public QWidget
{
public:
    explicit Window(bool text) : m_text(text) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_text) {
            QPainter painter(this);
            painter.drawText(rect(), Qt::AlignCenter, QString::fromUtf8("[ ここにファイルをドロップ(複数可) ]"));
        }
        if (m_painted)
            return;
        m_painted = true;
        QTimer::singleShot(0, qApp, [] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("painted %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }

private:
    bool m_text;
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    Window window(application.arguments().contains(QStringLiteral("--text")));
    window.resize(400, 589);
    window.show();
    return QApplication::exec();
}
