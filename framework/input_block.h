#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

// While it lives, a window and its controls take no input (mouse, wheel, keys, drops, hover)
// yet keep their look, as a disabled window does where every control stays drawn as it was.
// Other windows, also those the window owns, take their input as usual; a close request still
// reaches the window, and so do the controls named as still open (a close button).
class TInputBlock : public QObject
{
public:
    explicit TInputBlock(QWidget* window, const QList<QWidget*>& stillOpen = {});
    ~TInputBlock() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    QList<QPointer<QWidget>> m_stillOpen;
};
