#pragma once

#include <QString>

#include <functional>
#include <utility>

class QObject;

// What the search tells a handler about an entry besides its full path. The program's handlers
// need the path alone, so the record carries nothing more; it keeps its place among the
// events' parameters.
struct TSearchFileData
{
};

// The search's events. Handlers answer through the Boolean references: Continue false stops the
// search, Skip leaves a folder's entries out, IgnoreSubDir keeps the walk from going below it.
using TFindFileEvent =
    std::function<void(QObject* Sender, const QString& Name, const TSearchFileData& Data, bool& Continue)>;
using TFindDirEvent = std::function<void(QObject* Sender, const QString& Name, const TSearchFileData& Data, bool& Skip,
                                         bool& IgnoreSubDir)>;
using TSearchDirEvent = std::function<void(QObject* Sender, const QString& Name, const TSearchFileData& Data,
                                           bool& IgnoreSubDir, bool& Continue)>;

// A handler method of a window as an event: search->setOnFind(bindEvent(this, &Form::SearchFile1Find)).
template <typename Receiver, typename... Args> auto bindEvent(Receiver* receiver, void (Receiver::*handler)(Args...))
{
    return [receiver, handler](Args... args) { (receiver->*handler)(std::forward<Args>(args)...); };
}
