#include "shell.h"

#include "file_names.h"

#include <QDesktopServices>
#include <QUrl>

namespace Framework {

void shellOpenDocument(const QString& path)
{
    // The address carries the path's exact bytes, also those of a name that is not UTF-8.
    const auto bytes = Platform::encodeFileName(path);
    if (!bytes)
        return;
    QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray("file://") + bytes->toPercentEncoding("/")));
}

void shellOpenUrl(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address));
}

} // namespace Framework
