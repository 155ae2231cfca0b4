#include "application.h"

#include "dialogs.h"
#include "exceptions.h"
#include "fonts.h"
#include "hints.h"

#include <QWidget>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QString::fromLatin1(Framework::kApplicationTitle));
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

void minimizeApplication()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->isVisible())
            window->showMinimized();
    }
}

} // namespace Framework
