#include "application.h"

#include "dialogs.h"
#include "exceptions.h"
#include "fonts.h"
#include "hints.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QString::fromLatin1(Framework::kApplicationTitle));
    // Qt reads the font configuration only when it first needs a font, which is after this.
    Framework::loadFontConfiguration();
    Framework::installFontSubstitutes();
    // Every hint of the program goes through the application's own hint machinery.
    THints::instance();
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Framework::handleException(error);
    } catch (...) {
        Framework::handleException(std::runtime_error("unknown error"));
    }
    return false;
}

namespace Framework {

void handleException(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        showErrorBox(own->Message());
    else
        showErrorBox(QString::fromLocal8Bit(error.what()));
}

bool runHandler(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        handleException(error);
    }
    return false;
}

void release(QObject* object)
{
    if (object)
        object->deleteLater();
}

static std::function<void()>& beepHook()
{
    static std::function<void()> hook;
    return hook;
}

void beep()
{
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}

void setBeepHook(std::function<void()> hook)
{
    beepHook() = std::move(hook);
}

namespace {

// Waits on a window for its first paint, then hands the work to the event loop and goes.
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget* window, std::function<void()> work) : QObject(window), m_work(std::move(work))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == parent()) {
            watched->removeEventFilter(this);
            // The paint reaches the screen before the event loop runs the work.
            QTimer::singleShot(0, watched, std::move(m_work));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_work;
};

} // namespace

void afterFirstPaint(QWidget* window, std::function<void()> work)
{
    new FirstPaintWatch(window, std::move(work));
}

void minimizeApplication()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible())
            window->showMinimized();
    }
}

} // namespace Framework
