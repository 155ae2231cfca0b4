#include "startup.h"

#include "application.h"
#include "file_names.h"
#include "main_form.h"
#include "standard_controls.h"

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

// For checks of the start-up from outside: once the first activation has taken the command
// line, writes the window's layout direction ("ltr" or "rtl") and the input list's rows to
// standard output, each followed by a NUL (a name may hold a line feed), the rows as their
// exact bytes, and closes the window as the user would (the settings are written), which ends
// the program.
class PrintRowsAfterFirstActivation : public QObject
{
public:
    explicit PrintRowsAfterFirstActivation(TMainForm1* form) : QObject(form), m_form(form), m_timer(startTimer(10)) {}

protected:
    void timerEvent(QTimerEvent*) override
    {
        if (m_form->Tag() == 0)
            return;
        killTimer(m_timer);
        const auto* list = m_form->findChild<const TListBox*>(QStringLiteral("ListBox1"));
        QByteArray out(m_form->isRightToLeft() ? "rtl" : "ltr");
        out += '\0';
        for (const QString& row : list->items())
            out += Platform::encodeFileName(row).value_or(QByteArray("?")) + '\0';
        std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
        std::fflush(stdout);
        m_form->close();
    }

private:
    TMainForm1* m_form;
    int m_timer;
};

} // namespace

QStringList commandLineArguments(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(Platform::decodeArgument(argv[i]));
    return arguments;
}

int runKavetta(const QString& programFile, const QStringList& arguments)
{
    try {
        TMainForm1 form(programFile);
        form.setCommandLine(arguments);
        if (qEnvironmentVariableIsSet("KAVETTA_QUIT_AFTER_PAINT"))
            form.installEventFilter(new QuitAfterFirstPaint(&form));
        if (qEnvironmentVariableIsSet("KAVETTA_PRINT_ROWS_AND_QUIT"))
            new PrintRowsAfterFirstActivation(&form);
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
