#pragma once

#include <QString>

// Hands a document or a web address to the desktop, as a double-click in the file manager
// would. The result is not examined: a missing document or browser shows whatever the
// desktop shows.
namespace Framework {

void shellOpenDocument(const QString& path);
void shellOpenUrl(const QString& address);

} // namespace Framework
