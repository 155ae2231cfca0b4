#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// A stand-in for ffmpeg, written as a shell script, for tests that need control of timing.
// It logs every start (working folder, arguments) and, as an encoder:
// - fails (exit 1) when its input does not exist, as ffmpeg does;
// - writes KFAKE_STDERR (with printf's backslash escapes) to its standard error;
// - writes KFAKE_BYTES bytes to its output when that variable is set;
// - exits with KFAKE_EXIT, or kills itself when that reads "kill";
// - when KFAKE_HOLD names a file: writes its process id to "<hold>.started" and waits until
//   "<hold>.release" exists, so a test acts while it "encodes".
// As preview or thumbnail (an "image2" command) it logs, sleeps KFAKE_PICTURE_SLEEP seconds
// when set, writes KFAKE_PICTURE_BYTES bytes to its picture when set and no file of that name
// exists (ffmpeg never overwrites one there), and succeeds.
class FakeEncoder
{
public:
    // Writes the script as `folder`/ffmpeg, logging to `folder`/ffmpeg.log.
    explicit FakeEncoder(const QString& folder);

    QString program() const { return m_program; }

    struct Start
    {
        QString workingDirectory;
        QStringList arguments;
        bool isPicture() const { return arguments.contains(QStringLiteral("image2")); }
    };
    // Every start so far, in order.
    QList<Start> starts() const;
    QList<Start> encoderStarts() const;

private:
    QString m_program;
    QString m_log;
};

// The stand-in encoders' hold, through files in a folder of the test's: while it is on, every
// encoder writes its process id and waits until the test lets it go.
class EncoderHold
{
public:
    explicit EncoderHold(const QString& folder);

    // Every encoder started from now on holds.
    void on();
    // The encoder holding now: its process id, or 0.
    qint64 held() const;
    // The same, once per encoder.
    qint64 newlyHeld();
    // Lets the encoder go on, unless it has ended (a release would then let the next one pass
    // without holding).
    void release(qint64 processId);
    // Lets the encoder go on and blocks until it has ended, without serving the event loop: its
    // end is not yet seen by the program. False when it did not end in time.
    bool releaseAndBlockUntilEnded(qint64 processId);

    // From now until stopDriving(), while the event loop runs: whileHeld runs once for every
    // encoder that holds (its count from 0), which is let go afterwards unless it was ended.
    void drive(const std::function<void(int)>& whileHeld);
    void stopDriving();

private:
    QString m_hold;
    qint64 m_seen = 0;
    QTimer m_driver;
    std::function<void(int)> m_whileHeld;
    int m_heldCount = 0;
};
