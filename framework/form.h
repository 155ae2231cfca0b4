#pragma once

#include <QPoint>
#include <QWidget>

// A top-level window of the program. It reports its activation the way the user sees forms:
// only when the active form changes, not when focus comes back from one of the program's own
// message boxes or from another application. Closing runs FormClose; an error there keeps the
// window open.
class TForm : public QWidget
{
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // A press on the window's own surface (or on a windowless control that lets it through)
    // moves the window, as a title bar would.
    void setDragByBackground(bool on) { m_dragByBackground = on; }
    bool dragByBackground() const { return m_dragByBackground; }

    // The form that was active last; message boxes and other programs do not count.
    static TForm* lastActiveForm();

protected:
    virtual void FormActivate() {}
    virtual void FormClose() {}

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_dragByBackground = false;
    bool m_manualDrag = false;
    QPoint m_dragOffset;
};
