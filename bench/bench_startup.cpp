// Start-up to the painted main window (the program's own start-up, built with a watch that reports
// its first paint: startup_probe.cpp), against a minimal Qt program showing one window of the
// same size, all started the same way in this run. The time is from the start of the process
// to the moment the program reports its first paint (so the exit is not counted). Prints the
// medians and their ratios.
#include "bench_common.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>

#include <chrono>
#include <vector>

namespace {

struct Program
{
    QString label;
    QString path;
    QStringList arguments;
    std::vector<double> times;
};

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Milliseconds from start to first paint, or a negative value when the program failed.
double startOnce(const Program& program)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("DISPLAY")) && !environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    const qint64 started = nowNs();
    process.start(program.path, program.arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    const QByteArray output = process.readAllStandardOutput();
    const qsizetype at = output.indexOf("painted ");
    if (at < 0)
        return -1;
    const qint64 painted = output.mid(at + 8).trimmed().toLongLong();
    return double(painted - started) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3) {
        QTextStream(stderr) << "usage: bench_startup STARTUP_PROBE MINIMAL_WINDOW [RUNS]\n";
        return 2;
    }
    const int runs = arguments.size() > 3 ? arguments.at(3).toInt() : 21;
    std::vector<Program> programs{
        {QStringLiteral("Tolvane"), arguments.at(1), {}, {}},
        {QStringLiteral("minimal window"), arguments.at(2), {}, {}},
        {QStringLiteral("minimal window with text"), arguments.at(2), {QStringLiteral("--text")}, {}}};
    for (const Program& program : programs)
        startOnce(program); // warm the file cache
    for (int i = 0; i < runs; ++i) {
        for (Program& program : programs) {
            const double ms = startOnce(program);
            if (ms < 0) {
                QTextStream(stderr) << program.label << " did not report its first paint\n";
                return 1;
            }
            program.times.push_back(ms);
        }
    }
    QTextStream out(stdout);
    out << "start-up to the first paint, median of " << runs << " runs\n";
    for (const Program& program : programs)
        out << "  " << program.label.leftJustified(26) << median(program.times) << " ms\n";
    const double tolvane = median(programs[0].times);
    out << "  ratio to minimal window:           " << tolvane / median(programs[1].times) << " (target at most 1.5)\n";
    out << "  ratio to minimal window with text: " << tolvane / median(programs[2].times) << '\n';
    return 0;
}
