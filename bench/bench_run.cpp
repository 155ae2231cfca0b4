// The run's own overhead per pass: whole runs through the start button with the pauses at zero
// and an encoder that exits at once, against the same encoder commands run one after another
// from a shell script, at 10, 100 and 1000 files; and the memory a file adds.
#include "application.h"
#include "bench_common.h"
#include "browse_edit.h"
#include "conversion_run.h"
#include "dialogs.h"
#include "fade_button.h"
#include "main_form.h"
#include "multi_col_combo.h"
#include "standard_controls.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

void writeExecutable(const QString& path, const QByteArray& text)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    Framework::setModalBoxHook([](const Framework::ModalBox&) {});
    Framework::setBeepHook([] {});

    QTemporaryDir program;
    QTemporaryDir save;
    QFile profile(program.filePath(QStringLiteral("profile.txt")));
    profile.open(QIODevice::WriteOnly);
    profile.write("\"TV\",mp4,960x720,X264,30fps,2048kbps,aac,44100Hz,128kbps\n");
    profile.close();
    // The encoder, preview and thumbnail: a program that ends at once.
    writeExecutable(program.filePath(QStringLiteral("ffmpeg")), "#!/bin/sh\nexit 0\n");

    TMainForm1 form(program.filePath(QStringLiteral("Tolvane")));
    form.setCommandLine({QStringLiteral("Tolvane")});
    form.findChild<TMultiColComboBox*>(QStringLiteral("C2_00"))->setItemIndex(1);
    form.C2_00Change();
    form.findChild<TLMDBrowseEdit*>(QStringLiteral("C1_03"))->setText(save.path());
    auto* list = form.findChild<TListBox*>(QStringLiteral("ListBox1"));

    std::printf("%8s %14s %14s %12s %10s\n", "files", "run ms/pass", "script ms/pass", "overhead ms", "ratio");
    for (int files : {10, 100, 1000}) {
        list->clear();
        QStringList rows;
        for (int i = 0; i < files; ++i)
            rows << save.filePath(QStringLiteral("in%1.avi").arg(i));
        list->addItems(rows);

        const long before = statusKiB("VmRSS");
        QElapsedTimer timer;
        timer.start();
        form.Button10Click();
        // The press returns at once; the run ends from the event loop, and is gone once the
        // window has shown its end.
        auto* run = form.findChild<TConversionRun*>();
        QEventLoop loop;
        QObject::connect(run, &QObject::destroyed, &loop, &QEventLoop::quit);
        loop.exec();
        const double runMs = double(timer.nsecsElapsed()) / 1e6 / files;
        const long after = statusKiB("VmRSS");

        // The same commands from a shell script: preview, thumbnail and encoder per file.
        QString script;
        QTextStream out(&script);
        const QString encoder = program.filePath(QStringLiteral("ffmpeg"));
        for (const QString& row : rows)
            out << "'" << encoder << "' -i '" << row << "' -f image2 x.jpg &\n'" << encoder << "' -i '" << row
                << "' -f image2 y.jpg &\n'" << encoder << "' -i '" << row << "' -y out.mp4\n";
        const QString scriptFile = program.filePath(QStringLiteral("reference.sh"));
        writeExecutable(scriptFile, script.toUtf8() + "wait\n");
        timer.restart();
        QProcess::execute(QStringLiteral("/bin/sh"), {scriptFile});
        const double scriptMs = double(timer.nsecsElapsed()) / 1e6 / files;

        std::printf("%8d %14.2f %14.2f %12.2f %10.2f   memory %+ld KB (%.2f KB/file)\n", files, runMs, scriptMs,
                    runMs - scriptMs, runMs / scriptMs, after - before, double(after - before) / files);
    }
    return 0;
}
