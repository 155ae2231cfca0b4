#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QMimeData;
class QWidget;

// The local files a drag carries, in the order the file manager gave them.
QStringList droppedLocalFiles(const QMimeData* data);

// Files may be dropped anywhere on a window: this sends drags of local files over any of its
// controls to the window's drop handler, so a control that takes drops of its own (an edit
// taking text) does not keep them. Other drags reach the controls as before.
class TFileDropRouter : public QObject
{
public:
    using DropHandler = std::function<void(const QStringList& files)>;
    TFileDropRouter(QWidget* window, DropHandler handler);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DropHandler m_handler;
};
