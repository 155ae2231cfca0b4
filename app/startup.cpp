#include "startup.h"

#include "application.h"
#include "main_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

// For the start-up benchmark: once the main window has been painted, prints the moment on
// the monotonic clock and ends the program.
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

int runKavetta(const QString& programFile)
{
    try {
        TMainForm1 form(programFile);
        if (qEnvironmentVariableIsSet("KAVETTA_QUIT_AFTER_PAINT"))
            form.installEventFilter(new QuitAfterFirstPaint(&form));
        form.show();
        // A program's first window starts active; without a window manager nobody else would
        // activate it, and its first activation is what brings in settings and command line.
        form.activateWindow();
        QCoreApplication::exec();
    } catch (const std::exception& error) {
        Framework::handleException(error);
    }
    return 0;
}
