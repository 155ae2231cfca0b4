// Start-up to the painted main window, against a minimal Qt program showing one window of the
// same size, both started the same way in this run. Prints the medians and their ratio.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

double startOnce(const QString& program)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KAVETTA_QUIT_AFTER_PAINT"), QStringLiteral("1"));
    if (!environment.contains(QStringLiteral("DISPLAY")) && !environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        QTextStream(stderr) << "did not finish: " << program << '\n';
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3) {
        QTextStream(stderr) << "usage: bench_startup PROGRAM REFERENCE [RUNS]\n";
        return 2;
    }
    const int runs = arguments.size() > 3 ? arguments.at(3).toInt() : 15;
    std::vector<double> program;
    std::vector<double> reference;
    startOnce(arguments.at(1)); // warm the file cache for both
    startOnce(arguments.at(2));
    for (int i = 0; i < runs; ++i) {
        program.push_back(startOnce(arguments.at(1)));
        reference.push_back(startOnce(arguments.at(2)));
    }
    const double programMs = median(program);
    const double referenceMs = median(reference);
    QTextStream out(stdout);
    out << "start-up to painted window, median of " << runs << " runs\n";
    out << "  Tolvane:        " << programMs << " ms\n";
    out << "  minimal window: " << referenceMs << " ms\n";
    out << "  ratio:          " << programMs / referenceMs << " (target at most 1.5)\n";
    return 0;
}
