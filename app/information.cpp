#include "information.h"

#include "child_process.h"
#include "file_names.h"
#include "paths.h"
#include "preset_file.h"
#include "programs.h"
#include "run_log.h"
#include "settings.h"
#include "work_files.h"

#include <QTimer>

ProgramInformation programInformation(const QString& applicationDirectory)
{
    ProgramInformation information;
    information.version = QString::fromUtf8(KAVETTA_VERSION);
    information.encoder = Platform::findProgram(Platform::encoderProgramName(), applicationDirectory);
    information.settingsFile = settingsFilePath(applicationDirectory);
    information.presetFile = presetFilePath(applicationDirectory);
    information.runLog = RunLog().path();
    information.defaultSaveFolder = defaultSaveFolder(applicationDirectory);
    return information;
}

QString informationText(const ProgramInformation& information)
{
    const auto shown = [](const QString& path) { return Platform::displayFileName(path); };
    QString encoder;
    if (information.encoder.isEmpty()) {
        encoder = QString::fromUtf8("%1 が見つかりません").arg(Platform::encoderProgramName());
    } else {
        const QString version = information.encoderVersionLine.isEmpty()
                                    ? QString::fromUtf8("(バージョンを確認できませんでした)")
                                    : information.encoderVersionLine;
        encoder = shown(information.encoder) + QStringLiteral("\n    ") + version;
    }
    return QString::fromUtf8("Kavetta ver.%1\n"
                             "\n"
                             "エンコーダ:\n    %2\n"
                             "設定ファイル:\n    %3\n"
                             "プリセット:\n    %4\n"
                             "変換の記録:\n    %5\n"
                             "既定の保存先:\n    %6")
        .arg(information.version, encoder, shown(information.settingsFile), shown(information.presetFile),
             shown(information.runLog), shown(information.defaultSaveFolder));
}

QString userGuideNotOpenedText(const QString& userGuide)
{
    return QString::fromUtf8("ユーザーズガイドを開けませんでした。\n"
                             "次のファイルをテキストエディタなどで開いて下さい。\n%1")
        .arg(Platform::displayFileName(userGuide));
}

namespace {

// More than any first line a version question gets; what comes after the line is not kept, so a
// program that writes without end cannot fill the memory before its time is up.
constexpr qsizetype kKeptOutput = 64 * 1024;

} // namespace

FirstLineProbe::FirstLineProbe(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &FirstLineProbe::timeUp);
}

void FirstLineProbe::start(const QString& program, const QStringList& arguments, int timeoutMs)
{
    if (m_started)
        return;
    m_started = true;
    m_program = new Platform::ChildProcess(this);
    connect(m_program, &Platform::ChildProcess::output, this, &FirstLineProbe::take);
    connect(m_program, &Platform::ChildProcess::finished, this, &FirstLineProbe::programEnded);
    if (!m_program->start(program, arguments, QString(), Platform::ChildProcess::Capture::StandardOutput)) {
        // From the event loop all the same, so a caller may connect after start().
        QTimer::singleShot(0, this, [this] { answer(QString()); });
        return;
    }
    if (timeoutMs >= 0)
        m_timer->start(timeoutMs);
}

void FirstLineProbe::take(const QByteArray& bytes)
{
    if (m_output.contains('\n') || m_output.size() >= kKeptOutput)
        return;
    m_output += bytes;
}

void FirstLineProbe::timeUp()
{
    // The answer waits for the killed program's end, so none is left behind. A program that has
    // just ended (kill() finds nothing to kill) still answers with its line.
    m_timedOut = m_program->kill();
}

void FirstLineProbe::programEnded()
{
    m_timer->stop();
    if (m_timedOut) {
        answer(QString());
        return;
    }
    const qsizetype end = m_output.indexOf('\n');
    answer(QString::fromUtf8(end < 0 ? m_output : m_output.left(end)).trimmed());
}

void FirstLineProbe::answer(const QString& line)
{
    if (m_answered)
        return;
    m_answered = true;
    emit answered(line);
}
