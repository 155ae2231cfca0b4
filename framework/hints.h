#pragma once

#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

// What the application knows about a hint about to be shown; a show-hint handler may change it.
struct THintInfo
{
    QWidget* HintControl = nullptr;
    QPoint HintPos;       // top-left corner of the hint window, in screen coordinates
    int HintMaxWidth = 0; // longer lines wrap
    QRect CursorRect;     // the control's screen rectangle
};

// The application's hint window: a top-most pop-up that shows one text and never takes the
// focus or the pointer. Styled hint windows derive from it.
class THintWindow : public QWidget
{
    Q_OBJECT
public:
    explicit THintWindow(QWidget* parent = nullptr);

    QString Text() const { return m_text; }

    // The size of the hint text wrapped at maxWidth with the window's font, plus a margin of
    // 6 pixels across and 2 down; placed at (0, 0).
    virtual QRect CalcHintRect(int maxWidth, const QString& hint) const;

    // Shows the hint over rect (screen coordinates) with 4 more rows below it, kept on the
    // screen, top-most and without activation.
    virtual void ActivateHint(QRect rect, const QString& hint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

// The application's hint machinery: which hint window class is used, when a hint appears and
// for how long, and where. A hint appears when the pointer has rested over a control with a
// hint for HintPause; it hides after HintHidePause; moving to another control while a hint
// shows brings that one after HintShortPause. The timers run only while a hint is on its way
// or showing, so an idle window wakes nothing.
class THints : public QObject
{
    Q_OBJECT
public:
    static THints& instance();

    int HintPause() const { return m_hintPause; }
    void setHintPause(int ms) { m_hintPause = ms; }
    int HintHidePause() const { return m_hintHidePause; }
    void setHintHidePause(int ms) { m_hintHidePause = ms; }
    int HintShortPause() const { return m_hintShortPause; }
    void setHintShortPause(int ms) { m_hintShortPause = ms; }

    // The class the hint window is built from; an empty factory gives the plain THintWindow.
    using HintWindowClass = std::function<THintWindow*()>;
    void setHintWindowClass(HintWindowClass factory) { m_windowClass = std::move(factory); }

    // Switching the hint display off drops the hint window; switching it on builds a new one
    // from the installed class.
    bool ShowHint() const { return m_showHint; }
    void setShowHint(bool on);
    // Off and on again, so the next hint is shown by a freshly built window.
    void recreateHintWindow();

    THintWindow* hintWindow() const { return m_window; }

    // Raised when the hint under the pointer changes.
    std::function<void()> OnHint;
    // Raised before a hint is shown; may change the text, forbid the hint or move it.
    std::function<void(QString& hintStr, bool& canShow, THintInfo& info)> OnShowHint;

    // The pointer is over `widget` at `globalPos`; the event filter calls this on every move.
    void pointerOver(QWidget* widget, QPoint globalPos);
    // The pointer left the program's windows, or a button was pressed: no hint now.
    void cancelHint();

    // Timer ticks, public so tests can drive them.
    void pauseElapsed();
    void hideElapsed();
    const QTimer& pauseTimer() const { return m_pauseTimer; }
    const QTimer& hideTimer() const { return m_hideTimer; }

    // Where the hint goes for a pointer at globalPos: just below the pointer's image.
    static QPoint defaultHintPos(QPoint globalPos);

    // The control whose hint applies at widget: it or its nearest parent with a hint text.
    static QWidget* hintControlAt(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    THints();
    void hideWindow();

    int m_hintPause = 500;
    int m_hintHidePause = 2500;
    int m_hintShortPause = 50;
    bool m_showHint = true;
    HintWindowClass m_windowClass;
    QPointer<THintWindow> m_window;
    QPointer<QWidget> m_hintControl;
    QPoint m_pointer;
    bool m_showing = false;
    QTimer m_pauseTimer;
    QTimer m_hideTimer;
};
