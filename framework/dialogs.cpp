/*
 * Shows the program's error and message boxes through one path that an installed hook can take
 * over, and closes open modal dialogs on request.
 */
#include "dialogs.h"

#include "application.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace Framework {

static ModalBoxHook& modalBoxHook()
{
    static ModalBoxHook hook;
    return hook;
}

void setModalBoxHook(ModalBoxHook hook)
{
    modalBoxHook() = std::move(hook);
}

QString errorBoxText(const QString& message)
{
    // Worked cases: "Done" ends in "e", which sorts after ".", and becomes "Done."; "Stop!" and
    // "Done." stay as they are; an empty message stays empty.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

static void showModalBox(const ModalBox& box)
{
    // With a hook set, no dialog is built at all.
    if (modalBoxHook()) {
        modalBoxHook()(box);
        return;
    }
    QMessageBox dialog(box.kind == ModalBox::Kind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, box.caption,
                       box.text, QMessageBox::Ok, QApplication::activeWindow());
    dialog.exec();
}

void showErrorBox(const QString& message)
{
    showModalBox({ModalBox::Kind::Error, QString::fromLatin1(kApplicationTitle), errorBoxText(message)});
}

void showMessage(const QString& message)
{
    beep();
    showModalBox({ModalBox::Kind::Message, QString::fromLatin1(kApplicationTitle), message});
}

void closeModalBoxes()
{
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        auto* dialog = qobject_cast<QDialog*>(window);
        // Rejecting a box that was started with exec makes that exec return, as its cancel answer
        // would.
        if (dialog && dialog->isVisible() && dialog->isModal())
            dialog->reject();
    }
}

} // namespace Framework
