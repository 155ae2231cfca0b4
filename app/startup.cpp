#include "startup.h"

#include "application.h"
#include "main_form.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace {

// For the start-up benchmark: ends the program once the main window has been painted.
class QuitAfterFirstPaint : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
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
        QCoreApplication::exec();
    } catch (const std::exception& error) {
        Framework::handleException(error);
    }
    return 0;
}
