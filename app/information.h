#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;
namespace Platform {
class ChildProcess;
}

// What the program tells about itself when asked (the "info." button while the project has no
// page of its own): what a user asking for help needs to say.
struct ProgramInformation
{
    QString version;
    QString encoder;            // the encoder program in use; empty when none is found
    QString encoderVersionLine; // the first line of its "-version" (a FirstLineProbe's answer)
    QString settingsFile;
    QString presetFile;
    QString runLog;
    QString defaultSaveFolder;
};

// The information for the program in that application directory, all but the encoder's version
// line: the encoder has to be asked for that, which a FirstLineProbe does without waiting.
ProgramInformation programInformation(const QString& applicationDirectory);

// The text of the message box.
QString informationText(const ProgramInformation& information);

// The text of the message box when the user guide could not be handed to the desktop.
QString userGuideNotOpenedText(const QString& userGuide);

// Asks a program for the first line it writes to its standard output, without waiting for it:
// `answered` comes once, from the event loop, with the line, or empty when the program cannot
// be started, writes no line, or has not ended within the time (it is then killed).
// When it comes, the program has ended and been reaped. One question per object: a later start()
// does nothing. A program still running when the object is destroyed is killed with it; delete
// the object with deleteLater() from a slot of `answered`.
class FirstLineProbe : public QObject
{
    Q_OBJECT
public:
    explicit FirstLineProbe(QObject* parent = nullptr);
    // No time limit when timeoutMs is negative.
    void start(const QString& program, const QStringList& arguments, int timeoutMs);

signals:
    void answered(const QString& line);

private:
    void take(const QByteArray& bytes);
    void timeUp();
    void programEnded();
    void answer(const QString& line);

    Platform::ChildProcess* m_program = nullptr;
    QTimer* m_timer = nullptr;
    QByteArray m_output;
    bool m_started = false;
    bool m_timedOut = false;
    bool m_answered = false;
};
