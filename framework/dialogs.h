#pragma once

#include <QString>

#include <functional>

namespace Framework {

// A modal box as the user would see it. Tests install a hook that receives the box instead
// of showing it, so no test blocks on a dialog.
struct ModalBox
{
    enum class Kind { Error, Message };
    Kind kind = Kind::Message;
    QString caption;
    QString text;
};
using ModalBoxHook = std::function<void(const ModalBox&)>;
void setModalBoxHook(ModalBoxHook hook);

// The error box's text: the message with a full stop appended when its last character sorts
// after ".", so a sentence ending in a letter, digit or Japanese character is closed.
QString errorBoxText(const QString& message);

// Stop icon, caption "Kavetta", OK.
void showErrorBox(const QString& message);

// The program's own messages: a beep, then a box with no icon, caption "Kavetta", OK.
void showMessage(const QString& message);

// Closes every open modal dialog (the program's boxes, a folder chooser) as its cancel answer
// would, so a program asked to close is not held by a box nobody will answer.
void closeModalBoxes();

} // namespace Framework
