#include "information.h"

#include "file_names.h"
#include "paths.h"
#include "preset_file.h"
#include "process.h"
#include "run_log.h"
#include "settings.h"
#include "work_files.h"

#include <QProcess>

ProgramInformation programInformation(const QString& applicationDirectory, int encoderTimeoutMs)
{
    ProgramInformation information;
    information.version = QString::fromUtf8(KAVETTA_VERSION);
    information.encoder = Platform::findProgram(Platform::encoderProgramName(), applicationDirectory);
    if (!information.encoder.isEmpty())
        information.encoderVersionLine =
            firstOutputLine(information.encoder, {QStringLiteral("-version")}, encoderTimeoutMs);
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

QString firstOutputLine(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(timeoutMs))
        return QString();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(timeoutMs);
        return QString();
    }
    const QByteArray output = process.readAllStandardOutput();
    const qsizetype end = output.indexOf('\n');
    return QString::fromUtf8(end < 0 ? output : output.left(end)).trimmed();
}
