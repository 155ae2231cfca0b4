// Dropping a folder tree onto the main window, against `find DIR | sort` on the same tree in the
// same run. Trees of 1,000, 10,000 and 100,000 entries (folders three levels deep) are made in a
// temporary folder; each is dropped through the window's drop handling (the window is not
// shown) and must list every entry. Prints the medians, their ratio, rows per second for each
// size, and the peak memory of the process.
#include "application.h"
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
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFolders = 10;    // top level
constexpr int kSubFolders = 10; // below each of them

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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long peakRssKiB()
{
    struct rusage usage;
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Milliseconds for `find top | sort`, output read through a pipe; -1 when it failed.
double findAndSort(const QString& top, qsizetype& lines)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"), QStringLiteral("find \"$1\" | sort"), QStringLiteral("sh"), top});
    QByteArray output;
    while (process.waitForReadyRead(60000))
        output += process.readAllStandardOutput();
    process.waitForFinished(60000);
    output += process.readAllStandardOutput();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    lines = output.count('\n');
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const int runs = arguments.size() > 1 ? std::max(1, arguments.at(1).toInt()) : 5;
    QTextStream out(stdout);
    QTextStream err(stderr);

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

    const std::vector<int> sizes{1000, 10000, 100000};
    out << "folder intake against `find DIR | sort`, median of " << runs << " runs\n";
    out << "  entries    intake ms   find|sort ms   ratio   intake rows/s   us/row\n";
    double lastRatio = 0;
    long rssBefore = 0;
    for (const int entries : sizes) {
        const QString top = work.filePath(QStringLiteral("tree%1").arg(entries));
        if (!makeTree(top, entries)) {
            err << "cannot make the tree of " << entries << " entries\n";
            return 1;
        }
        rssBefore = peakRssKiB();
        std::vector<double> intake;
        std::vector<double> reference;
        qsizetype lines = 0;
        dropOnce(form, *list, top); // warm the file cache and the code
        findAndSort(top, lines);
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
        // find also prints the top folder itself.
        if (list->count() != entries || lines != entries + 1) {
            err << "listed " << list->count() << " rows and find printed " << lines << " lines for " << entries
                << " entries\n";
            return 1;
        }
        const double ms = median(intake);
        const double ref = median(reference);
        lastRatio = ms / ref;
        out << "  " << QString::number(entries).rightJustified(7) << QString::number(ms, 'f', 1).rightJustified(13)
            << QString::number(ref, 'f', 1).rightJustified(15) << QString::number(lastRatio, 'f', 2).rightJustified(8)
            << QString::number(entries / ms * 1000, 'f', 0).rightJustified(16)
            << QString::number(ms * 1000 / entries, 'f', 2).rightJustified(9) << '\n';
    }
    out << "  ratio at 100,000 entries: " << QString::number(lastRatio, 'f', 2) << " (target at most 2)\n";
    out << "  peak memory: " << peakRssKiB() / 1024 << " MiB (" << rssBefore / 1024
        << " MiB before the largest tree was dropped)\n";
    return 0;
}
