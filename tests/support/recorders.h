#pragma once

#include "dialogs.h"

#include <QList>

// Answers every modal box with OK while it lives and keeps what each box said.
class ModalBoxRecorder
{
public:
    ModalBoxRecorder();
    ~ModalBoxRecorder();
    ModalBoxRecorder(const ModalBoxRecorder&) = delete;
    ModalBoxRecorder& operator=(const ModalBoxRecorder&) = delete;

    const QList<Framework::ModalBox>& boxes() const { return m_boxes; }
    QStringList texts() const;
    void clear() { m_boxes.clear(); }

private:
    QList<Framework::ModalBox> m_boxes;
};

// Counts system beeps instead of sounding them while it lives.
class BeepCounter
{
public:
    BeepCounter();
    ~BeepCounter();
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;

    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    int m_count = 0;
};
