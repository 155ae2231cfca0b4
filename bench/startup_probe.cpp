// The program as main() runs it, built for the start-up benchmark. It prints moments on the
// monotonic clock: "main" when main() begins, "built" when the main window has been built (just
// before it is shown), "painted" once the window has been painted, then "image plugins" with the
// number of Qt image-format plugins loaded by then, and ends.
#include "main_form.h"
#include "startup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

void printMoment(const char* name)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf("%s %lld\n", name, static_cast<long long>(std::chrono::nanoseconds(now).count()));
}

// Image-format plugins mapped into the process: reading a picture without naming its format
// loads them all, which the first paint should not pay for.
int imagePluginsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    QList<QByteArray> plugins;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype at = line.indexOf("/imageformats/");
        if (at >= 0 && !plugins.contains(line.mid(at)))
            plugins.append(line.mid(at));
    }
    return int(plugins.size());
}

class QuitAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] {
                printMoment("painted");
                std::printf("image plugins %d\n", imagePluginsLoaded());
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
    printMoment("main");
    return runProgram(argc, argv, [](TMainForm1& form) {
        printMoment("built");
        form.installEventFilter(new QuitAfterFirstPaint(&form));
    });
}
