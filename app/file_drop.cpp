/*
 * Turns drags that carry local file addresses into lists of paths, and sends them from a window
 * and its controls to one handler. localFileOf converts each address, droppedLocalFiles keeps the
 * addresses that give a path, and the router's event filter accepts a drag only when that list is
 * not empty.
 */
#include "file_drop.h"

#include "file_names.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

QString localFileOf(const QUrl& url)
{
    if (!url.isLocalFile())
        return QString();
    const QString host = url.host();
    // A "file:" address naming another machine has no local path; "localhost" counts as this
    // machine.
    if (!host.isEmpty() && host != QLatin1String("localhost"))
        return QString();
    // Not toLocalFile(): it reads the escapes as UTF-8 and loses the bytes that are not.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // An empty path gives an empty string, which droppedLocalFiles drops.
    return bytes.isEmpty() ? QString() : Platform::decodeFileName(bytes);
}

QStringList droppedLocalFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        const QString file = localFileOf(url);
        if (!file.isEmpty())
            files.append(file);
    }
    return files;
}

TFileDropRouter::TFileDropRouter(QWidget* window, DropHandler handler) : QObject(window), m_handler(std::move(handler))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // Only controls that exist at construction are watched; controls created later do not get the
    // filter.
    const auto controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls)
        control->installEventFilter(this);
}

bool TFileDropRouter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // A drag without local files falls through to the base filter, so the control handles it
        // as it would without the router.
        if (droppedLocalFiles(drag->mimeData()).isEmpty())
            break;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        // Returning true consumes the event, so a control that takes drops of its own never sees
        // it.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = droppedLocalFiles(drop->mimeData());
        if (files.isEmpty())
            break;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The handler is called only with a non-empty list, after the drop has been accepted.
        m_handler(files);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
