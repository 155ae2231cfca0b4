/*
 * Writes a POSIX shell script named ffmpeg into a test folder, reads back its log of starts, and
 * drives a file-based hold that pauses those scripts mid-encode. Each run of the script appends a
 * block (start line with working folder, one argument per line, end line) to ffmpeg.log, and
 * starts() parses these blocks back in order. EncoderHold talks to running scripts only through
 * files. on() puts KFAKE_HOLD into this process's environment so later children inherit it. A held
 * script writes its pid to <hold>.started and polls for <hold>.release. release() and drive()
 * remove the first file and create the second.
 */
#include "fake_encoder.h"

#include "file_bytes.h"
#include "process_watch.h"

#include <QDir>
#include <QFile>

// The script takes its input as the argument after -i and its output as the last argument. Runs
// whose arguments include image2 skip the input check and the encoder behaviour.
FakeEncoder::FakeEncoder(const QString& folder)
    : m_program(QDir(folder).filePath(QStringLiteral("ffmpeg"))),
      m_log(QDir(folder).filePath(QStringLiteral("ffmpeg.log")))
{
    // Arguments are logged one a line between a start line and an end line, each start in one
    // write, as previews run beside the encoder.
    const QByteArray script =
        "#!/bin/sh\n"
        "log='" +
        QFile::encodeName(m_log) +
        "'\n"
        "nl='\n'\n"
        "record=\"start $(pwd)$nl\"\n"
        "for a in \"$@\"; do record=\"$record$a$nl\"; done\n"
        "printf '%send\\n' \"$record\" >> \"$log\"\n"
        "last=; input=; previous=\n"
        "for a in \"$@\"; do [ \"$previous\" = -i ] && input=$a; previous=$a; last=$a; done\n"
        "for a in \"$@\"; do [ \"$a\" = image2 ] && picture=1; done\n"
        "if [ -n \"$picture\" ]; then\n"
        "  [ -n \"$KFAKE_PICTURE_SLEEP\" ] && sleep \"$KFAKE_PICTURE_SLEEP\"\n"
        "  [ -n \"$KFAKE_PICTURE_BYTES\" ] && [ ! -e \"$last\" ] && "
        "head -c \"$KFAKE_PICTURE_BYTES\" /dev/zero > \"$last\"\n"
        "  exit 0\n"
        "fi\n"
        "[ -n \"$KFAKE_STDERR\" ] && printf '%b' \"$KFAKE_STDERR\" >&2\n"
        // A clip of that many seconds encoded at its own speed, reported every half second.
        "if [ -n \"$KFAKE_PROGRESS\" ]; then\n"
        "  printf '  Duration: 00:00:%02d.00, start: 0.000000, bitrate: 9 kb/s\\n' "
        "\"$KFAKE_PROGRESS\" >&2\n"
        "  i=0\n"
        "  while [ $i -lt $((KFAKE_PROGRESS * 2)) ]; do\n"
        "    sleep 0.5; i=$((i + 1))\n"
        "    printf 'frame=%5d fps=25 q=28.0 size=0kB time=00:00:%02d.%d0 bitrate=0.0kbits/s speed=1x\\r' "
        "$i $((i / 2)) $((i % 2 * 5)) >&2\n"
        "  done\n"
        "fi\n"
        "[ -e \"$input\" ] || exit 1\n"
        "[ -n \"$KFAKE_BYTES\" ] && head -c \"$KFAKE_BYTES\" /dev/zero > \"$last\"\n"
        "if [ -n \"$KFAKE_HOLD\" ]; then\n"
        "  echo $$ > \"$KFAKE_HOLD.started\"\n"
        "  while [ ! -e \"$KFAKE_HOLD.release\" ]; do sleep 0.01; done\n"
        "  rm -f \"$KFAKE_HOLD.release\"\n"
        "fi\n"
        "[ \"$KFAKE_EXIT\" = kill ] && kill -9 $$\n"
        "exit ${KFAKE_EXIT:-0}\n";
    QFile file(m_program);
    if (file.open(QIODevice::WriteOnly))
        file.write(script);
    file.close();
    // Without the owner execute bit the script could not be started as a program.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

QList<FakeEncoder::Start> FakeEncoder::starts() const
{
    QList<Start> result;
    QFile file(m_log);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    // A block is kept only once its end line is read, so an unfinished block is dropped, and lines
    // outside any block are ignored.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    Start current;
    bool inside = false;
    for (const QString& line : lines) {
        if (!inside && line.startsWith(QStringLiteral("start "))) {
            current = Start();
            // mid(6) drops the six characters of "start ", leaving the folder that pwd printed.
            current.workingDirectory = line.mid(6);
            inside = true;
        } else if (inside && line == QStringLiteral("end")) {
            result << current;
            inside = false;
        } else if (inside) {
            current.arguments << line;
        }
    }
    return result;
}

QList<FakeEncoder::Start> FakeEncoder::encoderStarts() const
{
    QList<Start> result;
    for (const Start& start : starts()) {
        if (!start.isPicture())
            result << start;
    }
    return result;
}

EncoderHold::EncoderHold(const QString& folder) : m_hold(QDir(folder).filePath(QStringLiteral("hold"))) {}

void EncoderHold::on()
{
    QFile::remove(m_hold + QStringLiteral(".release"));
    qputenv("KFAKE_HOLD", QFile::encodeName(m_hold));
}

qint64 EncoderHold::held() const
{
    // A missing or empty file reads as empty bytes, which toLongLong turns into 0, meaning nothing
    // is held.
    return readBack(m_hold + QStringLiteral(".started")).trimmed().toLongLong();
}

qint64 EncoderHold::newlyHeld()
{
    const qint64 id = held();
    // 0 means none is holding. An id equal to the last one returned was already reported, so each
    // pid comes back only once.
    if (id == 0 || id == m_seen)
        return 0;
    m_seen = id;
    return id;
}

void EncoderHold::release(qint64 processId)
{
    // The started file goes first so held() stops reporting this process.
    QFile::remove(m_hold + QStringLiteral(".started"));
    // If the process has already ended, no release file is written, since the next held encoder
    // would find it and pass straight through.
    if (!blockUntilEnded(processId, 100))
        writeFile(m_hold + QStringLiteral(".release"));
}

void EncoderHold::drive(const std::function<void(int)>& whileHeld)
{
    m_whileHeld = whileHeld;
    m_heldCount = 0;
    // Drops the handler of any earlier drive(), so a held encoder is not handled twice.
    m_driver.disconnect();
    QObject::connect(&m_driver, &QTimer::timeout, [this] {
        const qint64 id = newlyHeld();
        if (id == 0)
            return;
        // The callback may end the process itself; release() then writes no release file.
        if (m_whileHeld)
            m_whileHeld(m_heldCount);
        ++m_heldCount;
        release(id);
    });
    // Polls every 5 ms while the event loop runs.
    m_driver.start(5);
}

void EncoderHold::stopDriving()
{
    m_driver.stop();
}

bool EncoderHold::releaseAndBlockUntilEnded(qint64 processId)
{
    QFile::remove(m_hold + QStringLiteral(".started"));
    writeFile(m_hold + QStringLiteral(".release"));
    // Unlike release(), this writes the release file without first checking whether the process
    // ended.
    return blockUntilEnded(processId, 10000);
}
