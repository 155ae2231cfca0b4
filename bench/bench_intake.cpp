// Dropping a folder tree onto the main window, against `find DIR | sort` on the same tree in the
// same run. Trees of 1,000, 10,000, 100,000 and 1,000,000 entries (folders two levels deep, up to
// a thousand files in each) are made in a scratch folder under the temporary folder and removed
// after; each is dropped through the window's drop handling (the window is not shown) and must
// list every entry. Each size is measured in a fresh process of this program, so its memory peak
// is its own: the process warms up on a small tree, then the peak resident memory above that
// point during the drops is what the rows cost. Prints, per size, the medians, their ratio, the
// time per row and the bytes per row beyond the row's own text (two bytes a character).
// `bench_intake [runs] [largest entries]`.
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
#include <cstdio>
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFolders = 10;        // top level
constexpr int kFilesPerLeaf = 1000; // at most, in each folder below them
constexpr int kWarmEntries = 200;
constexpr double kTargetRatio = 1.0; // at 100,000 entries
constexpr double kTargetRatioMillion = 1.1;
constexpr double kTargetBytesPerRow = 150;

// A tree of exactly `entries` entries below top: folders "Day N/sceneM" (ten of them below each
// top folder, more as the tree grows so no folder holds more than about a thousand files) and
// the files spread over them, with names of mixed letter case and numbers as clips have. Files
// are made by name relative to their open folder: a million of them take seconds, not minutes.
bool makeTree(const QString& top, int entries)
{
    const int subFolders = std::max(10, entries / (kFolders * kFilesPerLeaf));
    std::vector<QByteArray> leaves;
    for (int a = 0; a < kFolders; ++a) {
        for (int b = 0; b < subFolders; ++b)
            leaves.push_back(QFile::encodeName(QStringLiteral("%1/Day %2/scene%3").arg(top).arg(a).arg(b)));
    }
    for (const QByteArray& leaf : leaves) {
        if (!QDir().mkpath(QFile::decodeName(leaf)))
            return false;
    }
    const int count = int(leaves.size());
    const int files = entries - kFolders - count;
    char name[64];
    for (int leaf = 0; leaf < count; ++leaf) {
        const int folder = ::open(leaves[size_t(leaf)].constData(), O_RDONLY | O_DIRECTORY);
        if (folder < 0)
            return false;
        // File i goes to leaf i % count, as "Clip take <i / count>.avi" ("clip" for every third).
        for (int i = leaf; i < files; i += count) {
            std::snprintf(name, sizeof name, "%s take %d.avi", i % 3 ? "Clip" : "clip", i / count);
            const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) {
                ::close(folder);
                return false;
            }
            ::close(fd);
        }
        ::close(folder);
    }
    return true;
}

// Removes a tree this program made, without following links; false when anything stays.
bool removeTree(const QString& top)
{
    const auto remove = [](const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); };
    return ::nftw(QFile::encodeName(top).constData(), remove, 64, FTW_DEPTH | FTW_PHYS) == 0;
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
    const int largest = arguments.size() > 2 ? std::max(1000, arguments.at(2).toInt()) : 1000000;
    QTextStream out(stdout);
    QTextStream err(stderr);

    QTemporaryDir work;
    const QString warm = work.filePath(QStringLiteral("warm"));
    if (!makeTree(warm, kWarmEntries)) {
        err << "cannot make the warm-up tree\n";
        return 1;
    }
    std::vector<int> sizes;
    for (int entries = 1000; entries <= largest; entries *= 10)
        sizes.push_back(entries);
    out << "folder intake against `find DIR | sort`, median of " << runs << " runs, each size in its own process\n";
    out << "  entries    intake ms   find|sort ms   ratio   us/row   bytes/row beyond the text (text)\n";
    out.flush();
    struct Result
    {
        int entries;
        double ratio;
        double microsPerRow;
        double bytes;
    };
    std::vector<Result> results;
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
        const bool ran =
            child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
        // A tree is removed once measured: the largest alone takes gigabytes of file-system entries.
        if (!removeTree(top))
            err << "could not remove all of " << top << '\n';
        if (!ran) {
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
        results.push_back(Result{entries, ms / ref, ms * 1000 / entries, bytes});
        out << "  " << QString::number(entries).rightJustified(7) << QString::number(ms, 'f', 1).rightJustified(13)
            << QString::number(ref, 'f', 1).rightJustified(15)
            << QString::number(results.back().ratio, 'f', 2).rightJustified(8)
            << QString::number(results.back().microsPerRow, 'f', 2).rightJustified(9)
            << QString::number(bytes, 'f', 0).rightJustified(12) << " ("
            << QString::number(fields.at(3).toDouble(), 'f', 0) << ")\n";
        out.flush();
    }
    for (const Result& result : results) {
        if (result.entries < 100000)
            continue;
        out << "  at " << result.entries << " entries: ratio " << QString::number(result.ratio, 'f', 2)
            << " (target at most " << (result.entries >= 1000000 ? kTargetRatioMillion : kTargetRatio)
            << "), bytes per row beyond the text " << QString::number(result.bytes, 'f', 0) << " (target at most "
            << kTargetBytesPerRow << ")\n";
    }
    out << "  time per row at " << results.back().entries << " against " << results.front().entries
        << " entries: " << QString::number(results.back().microsPerRow / results.front().microsPerRow, 'f', 2)
        << " (flat is 1)\n";
    return 0;
}
