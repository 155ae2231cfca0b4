// Start-up to the painted main window (the program's own start-up, built with a watch that reports
// its first paint: startup_probe.cpp), against a minimal Qt program showing one window of the
// same size, all started the same way in this run. The time is from the start of the process
// to the moment the program reports its first paint (so the exit is not counted). Prints the
// medians and their ratios, and where the program's time goes: to main(), from there to the
// main window built, and from there to its first paint.
#include "bench_common.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>

#include <chrono>
#include <map>
#include <vector>

namespace {

struct Program
{
    QString label;
    QString path;
    QStringList arguments;
    std::vector<double> times;
    // Milliseconds of each stage the program reports, by the name of the moment it ends at.
    std::map<QByteArray, std::vector<double>> stages;
    int imagePlugins = -1;
};

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// What the program printed: each moment on the monotonic clock by its name ("main", "built",
// "painted"), and the count after "image plugins".
struct Report
{
    std::map<QByteArray, qint64> moments;
    int imagePlugins = -1;
};

Report readReport(const QByteArray& output)
{
    Report report;
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith("image plugins ")) {
            report.imagePlugins = line.mid(14).trimmed().toInt();
            continue;
        }
        const QList<QByteArray> fields = line.trimmed().split(' ');
        bool number = false;
        const qint64 moment = fields.size() == 2 ? fields.at(1).toLongLong(&number) : 0;
        if (number)
            report.moments[fields.at(0)] = moment;
    }
    return report;
}

// Records one start of the program; false when it failed or did not report its first paint.
bool startOnce(Program& program, bool record)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("DISPLAY")) && !environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    const qint64 started = nowNs();
    process.start(program.path, program.arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return false;
    const Report report = readReport(process.readAllStandardOutput());
    const auto painted = report.moments.find("painted");
    if (painted == report.moments.end())
        return false;
    if (!record)
        return true;
    program.times.push_back(double(painted->second - started) / 1e6);
    qint64 previous = started;
    for (const char* stage : {"main", "built", "painted"}) {
        const auto moment = report.moments.find(stage);
        if (moment == report.moments.end())
            break;
        program.stages[stage].push_back(double(moment->second - previous) / 1e6);
        previous = moment->second;
    }
    program.imagePlugins = std::max(program.imagePlugins, report.imagePlugins);
    return true;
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
        {QStringLiteral("Tolvane"), arguments.at(1), {}, {}, {}, -1},
        {QStringLiteral("minimal window"), arguments.at(2), {}, {}, {}, -1},
        {QStringLiteral("minimal window with text"), arguments.at(2), {QStringLiteral("--text")}, {}, {}, -1}};
    for (Program& program : programs)
        startOnce(program, false); // warm the file cache
    for (int i = 0; i < runs; ++i) {
        for (Program& program : programs) {
            if (!startOnce(program, true)) {
                QTextStream(stderr) << program.label << " did not report its first paint\n";
                return 1;
            }
        }
    }
    QTextStream out(stdout);
    out << "start-up to the first paint, median of " << runs << " runs\n";
    for (const Program& program : programs)
        out << "  " << program.label.leftJustified(26) << median(program.times) << " ms\n";
    const double tolvane = median(programs[0].times);
    out << "  ratio to minimal window:           " << tolvane / median(programs[1].times) << '\n';
    out << "  ratio to minimal window with text: " << tolvane / median(programs[2].times) << " (target at most 1.3)\n";
    // The medians of the stages need not add up to the median of the whole.
    const Program& probe = programs[0];
    out << "Tolvane's stages, median of each\n";
    const std::pair<const char*, const char*> stages[] = {{"main", "process start to main()"},
                                                          {"built", "main() to the main window built"},
                                                          {"painted", "main window built to its first paint"}};
    for (const auto& [moment, label] : stages) {
        const auto times = probe.stages.find(moment);
        if (times != probe.stages.end() && !times->second.empty())
            out << "  " << QString::fromLatin1(label).leftJustified(38) << median(times->second) << " ms\n";
    }
    out << "  image plugins loaded by the first paint: " << probe.imagePlugins << '\n';
    return 0;
}
