/*
 * Builds the chooser used to add videos to the input list. videoMimeTypes supplies the video MIME
 * types, and makeAddFilesDialog turns them into one filter per type, an all-files filter, and a
 * combined pattern filter that is placed first and preselected.
 */
#include "add_files.h"

#include <QFileDialog>
#include <QMimeDatabase>

QStringList videoMimeTypes()
{
    return {QStringLiteral("video/mp4"),  QStringLiteral("video/x-msvideo"), QStringLiteral("video/avi"),
            QStringLiteral("video/mpeg"), QStringLiteral("video/quicktime"), QStringLiteral("video/x-matroska"),
            QStringLiteral("video/webm"), QStringLiteral("video/x-flv"),     QStringLiteral("video/x-ms-wmv"),
            QStringLiteral("video/3gpp"), QStringLiteral("video/mp2t"),      QStringLiteral("video/ogg"),
            QStringLiteral("video/x-m4v")};
}

QFileDialog* makeAddFilesDialog(QWidget* parent, const QString& startFolder)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (!startFolder.isEmpty())
        dialog->setDirectory(startFolder);

    // One filter per type (a native chooser gets the types themselves) and "all files", with
    // every video pattern together in front: a user looking for a clip rarely knows its type.
    QStringList types = videoMimeTypes();
    // Qt shows "application/octet-stream" as the all-files entry, so it goes last, after the video
    // types.
    types.append(QStringLiteral("application/octet-stream"));
    dialog->setMimeTypeFilters(types);
    QStringList patterns;
    const QMimeDatabase database;
    for (const QString& name : videoMimeTypes())
        patterns += database.mimeTypeForName(name).globPatterns();
    // Type names that resolve to the same type, or types that share an extension, would otherwise
    // repeat a pattern in the combined filter.
    patterns.removeDuplicates();
    // If the database knows none of the types, the combined filter is left out and only the
    // per-type filters remain.
    if (!patterns.isEmpty()) {
        const QString videos = QString::fromUtf8("動画ファイル (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        // Prepending keeps the per-type filters that setMimeTypeFilters produced, placing the
        // combined one in front of them.
        dialog->setNameFilters(QStringList{videos} + dialog->nameFilters());
        dialog->selectNameFilter(videos);
    }
    return dialog;
}
