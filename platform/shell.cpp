/*
 * Hands a local file or an address to the desktop's default handler, without reporting whether it
 * opened.
 */
#include "shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace Platform {

void shellOpenDocument(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void shellOpenUrl(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address));
}

} // namespace Platform
