// Dropping a folder tree onto the main window, against `find DIR | sort` on the same tree in the
// same run. Trees of 1,000, 10,000 and 100,000 entries (folders three levels deep) are made in a
// temporary folder; each is dropped through the window's drop handling (the window is not
// shown) and must list every entry. Each size is measured in a fresh process of this program,
// so its memory peak is its own: the process warms up on a small tree, then the peak resident
// memory above that point during the drops is what the rows cost. Prints, per size, the medians,
// their ratio, the time per row and the bytes per row beyond the row's own text (two bytes a
// character).
#include "application.h"
#include "bench_common.h"
#include "main_form.h"
#include "standard_controls.h"

#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFolders = 10;    // top level
constexpr int kSubFolders = 10; // below each of them
constexpr int kWarmEntries = 200;
constexpr double kTargetRatio = 1.5;
constexpr double kTargetBytesPerRow = 300;

// A tree of exactly `entries` entries below top: folders dN/sM and files spread over the
// leaves, with names of mixed letter case and numbers as clips have.
bool makeTree(const QString& top, int entries)
{
    QStringList leaves;
    for (int a = 0; a < kFolders; ++a) {
        for (int b = 0; b < kSubFolders; ++b)
            leaves << QStringLiteral("%1/Day %2/scene%3").arg(top).arg(a).arg(b);
    }
    for (const QString& leaf : leaves) {
        if (!QDir().mkpath(leaf))
            return false;
    }
    const int files = entries - kFolders - kFolders * kSubFolders;
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("%1/%2 take %3.avi")
                                 .arg(leaves.at(i % leaves.size()))
                                 .arg(i % 3 ? QStringLiteral("Clip") : QStringLiteral("clip"))
                                 .arg(i / leaves.size());
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

// Starts the peak resident memory (VmHWM) afresh from the present size.
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Milliseconds for `find top | sort`, output read through a pipe; -1 when it failed.
double findAndSort(const QString& top, qsizetype& lines)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("find \"$1\" | sort"), QStringLiteral("sh"), top});
    // Only counted, not kept: the listing's memory is not the intake's.
    lines = 0;
    while (process.waitForReadyRead(60000))
        lines += process.readAllStandardOutput().count('\n');
    process.waitForFinished(60000);
    lines += process.readAllStandardOutput().count('\n');
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return ms;
}

// Milliseconds for dropping top onto the window; the list is emptied first (not timed).
double dropOnce(TMainForm1& form, const TListBox& list, const QString& top)
{
    form.Button5Click();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(top)});
    // As the window system delivers a drop: to the window, which passes it to the control below.
    QWindow* window = form.windowHandle();
    const QPoint over(200, 100);
    QDragEnterEvent enter(over, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDropEvent drop(QPointF(over), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QElapsedTimer timer;
    timer.start();
    QCoreApplication::sendEvent(window, &drop);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    return list.count() > 0 ? ms : -1;
}

// One size in this process: `bench_intake --measure ENTRIES TREE WARM_TREE RUNS`. Prints
// "intake-ms find-ms peak-bytes-per-row text-bytes-per-row" on one line.
int measure(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int entries = arguments.at(2).toInt();
    const QString top = arguments.at(3);
    const QString warm = arguments.at(4);
    const int runs = std::max(1, arguments.at(5).toInt());

    QTemporaryDir work;
    QFile profile(work.filePath(QStringLiteral("profile.txt")));
    if (!profile.open(QIODevice::WriteOnly) || profile.write("\"Xvid 640x480\",avi,640x480,XVID,30fps,1024kbps,"
                                                             "libmp3lame,44100Hz,128kbps\r\n") <= 0) {
        err << "cannot write the preset file\n";
        return 1;
    }
    profile.close();
    TMainForm1 form(work.filePath(QStringLiteral("Tolvane")));
    auto* list = form.findChild<TListBox*>(QStringLiteral("ListBox1"));
    form.winId(); // its window exists, as for a drop from the desktop, though it is not shown

    // Code, locale data and the file cache are warmed on a small tree; what the drops of the
    // measured tree add to the resident memory from here on is theirs.
    qsizetype lines = 0;
    if (dropOnce(form, *list, warm) < 0 || findAndSort(top, lines) < 0) {
        err << "the warm-up failed\n";
        return 1;
    }
    form.Button5Click();
    const long before = statusKiB("VmRSS");
    if (before < 0 || !resetPeak()) {
        err << "cannot read the process's memory\n";
        return 1;
    }

    std::vector<double> intake;
    std::vector<double> reference;
    for (int i = 0; i < runs; ++i) {
        const double ms = dropOnce(form, *list, top);
        const double ref = findAndSort(top, lines);
        if (ms < 0 || ref < 0) {
            err << "a run failed: intake " << ms << " ms, find " << ref << " ms\n";
            return 1;
        }
        intake.push_back(ms);
        reference.push_back(ref);
    }
    const long peak = statusKiB("VmHWM");
    // find also prints the top folder itself.
    if (list->count() != entries || lines != entries + 1) {
        err << "listed " << list->count() << " rows and find printed " << lines << " lines for " << entries
            << " entries\n";
        return 1;
    }
    qint64 textBytes = 0;
    for (int row = 0; row < list->count(); ++row)
        textBytes += 2 * list->itemText(row).size();
    out << median(intake) << ' ' << median(reference) << ' ' << double(peak - before) * 1024 / entries << ' '
        << double(textBytes) / entries << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 6 && arguments.at(1) == QLatin1String("--measure"))
        return measure(arguments);
    const int runs = arguments.size() > 1 ? std::max(1, arguments.at(1).toInt()) : 5;
    QTextStream out(stdout);
    QTextStream err(stderr);

    QTemporaryDir work;
    const QString warm = work.filePath(QStringLiteral("warm"));
    if (!makeTree(warm, kWarmEntries)) {
        err << "cannot make the warm-up tree\n";
        return 1;
    }
    const std::vector<int> sizes{1000, 10000, 100000};
    out << "folder intake against `find DIR | sort`, median of " << runs << " runs, each size in its own process\n";
    out << "  entries    intake ms   find|sort ms   ratio   us/row   bytes/row beyond the text (text)\n";
    double lastRatio = 0;
    double lastBytes = 0;
    std::vector<double> microsPerRow;
    for (const int entries : sizes) {
        const QString top = work.filePath(QStringLiteral("tree%1").arg(entries));
        if (!makeTree(top, entries)) {
            err << "cannot make the tree of " << entries << " entries\n";
            return 1;
        }
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--measure"), QString::number(entries), top, warm, QString::number(runs)});
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
            err << "the measurement of " << entries << " entries failed\n";
            return 1;
        }
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 4) {
            err << "the measurement of " << entries << " entries printed no result\n";
            return 1;
        }
        const double ms = fields.at(0).toDouble();
        const double ref = fields.at(1).toDouble();
        const double bytes = fields.at(2).toDouble() - fields.at(3).toDouble();
        lastRatio = ms / ref;
        lastBytes = bytes;
        microsPerRow.push_back(ms * 1000 / entries);
        out << "  " << QString::number(entries).rightJustified(7) << QString::number(ms, 'f', 1).rightJustified(13)
            << QString::number(ref, 'f', 1).rightJustified(15) << QString::number(lastRatio, 'f', 2).rightJustified(8)
            << QString::number(microsPerRow.back(), 'f', 2).rightJustified(9)
            << QString::number(bytes, 'f', 0).rightJustified(12) << " ("
            << QString::number(fields.at(3).toDouble(), 'f', 0) << ")\n";
    }
    out << "  ratio at 100,000 entries: " << QString::number(lastRatio, 'f', 2) << " (target at most " << kTargetRatio
        << ")\n";
    out << "  bytes per row beyond the text at 100,000 entries: " << QString::number(lastBytes, 'f', 0)
        << " (target at most " << kTargetBytesPerRow << ")\n";
    out << "  time per row at 100,000 against 1,000 entries: "
        << QString::number(microsPerRow.back() / microsPerRow.front(), 'f', 2) << " (flat is 1)\n";
    return 0;
}
