#pragma once

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

// The MIME types of the video files the program takes, as its desktop entry lists them.
QStringList videoMimeTypes();

// The chooser of files to add to the input list: several existing files at once, a "動画ファイル"
// filter made of every video type's name patterns (chosen at first), a filter per type and one
// for all files. Window-modal to parent and not yet open: the caller connects filesSelected and
// calls open(), so the window's event loop goes on while it is open. It deletes itself once closed.
QFileDialog* makeAddFilesDialog(QWidget* parent, const QString& startFolder);
