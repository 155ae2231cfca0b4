#pragma once

#include <QString>

// Hands a document or a web address to the desktop, as a double-click in the file manager
// would. True when the desktop took it; false when there is nothing to hand it to (no opener
// such as xdg-open). What the opener does with it (a missing document, say) is its own affair.
namespace Framework {

bool shellOpenDocument(const QString& path);
bool shellOpenUrl(const QString& address);

} // namespace Framework
