// Runs one conversion as the program would, for tests that must end a whole program in the
// middle of a pass: run_probe SAVE_FOLDER APPLICATION_DIRECTORY STILL_FOLDER INPUT...
#include "conversion_run.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 5) {
        std::fprintf(stderr, "usage: run_probe SAVE_FOLDER APPLICATION_DIRECTORY STILL_FOLDER INPUT...\n");
        return 2;
    }
    TConversionJob job;
    job.SaveFolder = arguments.at(1);
    job.ApplicationDirectory = arguments.at(2);
    job.StillFolder = arguments.at(3);
    job.InputFiles = arguments.mid(4);
    TConversionRun run(job);
    QObject::connect(&run, &TConversionRun::finished, &application,
                     [](const TRunReport& report) { QCoreApplication::exit(report.failures().isEmpty() ? 0 : 1); });
    run.start();
    return QCoreApplication::exec();
}
