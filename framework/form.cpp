#include "form.h"

#include "application.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

static QPointer<TForm>& activeForm()
{
    static QPointer<TForm> form;
    return form;
}

TForm::TForm(QWidget* parent) : QWidget(parent) {}

TForm::~TForm()
{
    // The controls outlive the window's own parts, which are gone by now: one that still
    // signals while it goes (a field losing the focus ends its editing) must not reach the
    // handlers of a window that is no longer whole.
    const auto children = findChildren<QObject*>();
    for (QObject* child : children)
        QObject::disconnect(child, nullptr, this, nullptr);
}

TForm* TForm::lastActiveForm()
{
    return activeForm().data();
}

bool TForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && activeForm() != this) {
        activeForm() = this;
        Framework::runHandler([this] { FormActivate(); });
    }
    return QWidget::event(event);
}

void TForm::closeEvent(QCloseEvent* event)
{
    if (Framework::runHandler([this] { FormClose(); }))
        event->accept();
    else
        event->ignore();
}

void TForm::mousePressEvent(QMouseEvent* event)
{
    if (!m_dragByBackground || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // The window manager moves the window when it can; otherwise (no window manager, or an
    // offscreen surface) the window follows the pointer itself.
    m_manualDrag = !(windowHandle() && windowHandle()->startSystemMove());
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void TForm::mouseMoveEvent(QMouseEvent* event)
{
    if (m_manualDrag && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void TForm::mouseReleaseEvent(QMouseEvent* event)
{
    m_manualDrag = false;
    QWidget::mouseReleaseEvent(event);
}
