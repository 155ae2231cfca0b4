#pragma once

#include <QString>
#include <QStringList>

// What the program tells about itself when asked (the "info." button while the project has no
// page of its own): what a user asking for help needs to say.
struct ProgramInformation
{
    QString version;
    QString encoder;            // the encoder program in use; empty when none is found
    QString encoderVersionLine; // the first line of its "-version"; empty when it gave none
    QString settingsFile;
    QString presetFile;
    QString runLog;
    QString defaultSaveFolder;
};

// The information for the program in that application directory. The encoder is asked for
// its version, and waited for at most encoderTimeoutMs.
ProgramInformation programInformation(const QString& applicationDirectory, int encoderTimeoutMs = 2000);

// The text of the message box.
QString informationText(const ProgramInformation& information);

// The text of the message box when the user guide could not be handed to the desktop.
QString userGuideNotOpenedText(const QString& userGuide);

// The first line a program writes to its standard output, or empty when it cannot be started
// or writes none before it ends or the time is up (it is then ended).
QString firstOutputLine(const QString& program, const QStringList& arguments, int timeoutMs);
