#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QMimeData;
class QUrl;
class QWidget;

// The path a "file:" address names, with its exact bytes: the percent-escapes are turned back
// into the bytes they stand for, also those that are not UTF-8 ("%FF") and a "%00" (which no
// name can hold, so the path then names nothing). Empty for any other address, and for a file
// on another machine.
QString localFileOf(const QUrl& url);

// The local files a drag carries, in the order the file manager gave them.
QStringList droppedLocalFiles(const QMimeData* data);

// Files may be dropped anywhere on a window: this takes drags of local files over the window
// and over any of its controls to one handler, so a control that takes drops of its own (an
// edit taking text) does not keep them. Other drags reach the controls as before.
class TFileDropRouter : public QObject
{
public:
    using DropHandler = std::function<void(const QStringList& files)>;
    TFileDropRouter(QWidget* window, DropHandler handler);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DropHandler m_handler;
};
