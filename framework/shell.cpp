#include "shell.h"

#include "file_names.h"

#include <QDesktopServices>
#include <QUrl>

namespace Framework {

bool shellOpenDocument(const QString& path)
{
    // The address carries the path's exact bytes, also those of a name that is not UTF-8.
    const auto bytes = Platform::encodeFileName(path);
    if (!bytes)
        return false;
    return QDesktopServices::openUrl(QUrl::fromEncoded(QByteArray("file://") + bytes->toPercentEncoding("/")));
}

bool shellOpenUrl(const QString& address)
{
    return QDesktopServices::openUrl(QUrl(address));
}

} // namespace Framework
