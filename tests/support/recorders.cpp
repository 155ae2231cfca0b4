/*
 * Installs the framework's modal box and beep hooks for each recorder's life and clears them on
 * destruction.
 */
#include "recorders.h"

#include "application.h"

ModalBoxRecorder::ModalBoxRecorder()
{
    Framework::setModalBoxHook([this](const Framework::ModalBox& box) { m_boxes.append(box); });
}

ModalBoxRecorder::~ModalBoxRecorder()
{
    Framework::setModalBoxHook({});
}

QStringList ModalBoxRecorder::texts() const
{
    QStringList result;
    // Texts come back in the order the boxes appeared.
    for (const auto& box : m_boxes)
        result << box.text;
    return result;
}

BeepCounter::BeepCounter()
{
    Framework::setBeepHook([this] { ++m_count; });
}

BeepCounter::~BeepCounter()
{
    Framework::setBeepHook({});
}
