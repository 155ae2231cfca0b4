// The program as main() runs it, built for the start-up benchmark: once the main window has been
// painted, it prints the moment on the monotonic clock and ends.
#include "main_form.h"
#include "startup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

class QuitAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("painted %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    return runProgram(argc, argv, [](TMainForm1& form) { form.installEventFilter(new QuitAfterFirstPaint(&form)); });
}
