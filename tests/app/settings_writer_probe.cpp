// The program as main() runs it, for copies that close at one moment. Once the first activation
// has read the settings, it shows a set of values of its own (copy 1 or 2, from KSETTINGS_COPY),
// says it is ready by making the file "<KSETTINGS_GO>.ready<copy>", waits on the named pipe
// KSETTINGS_GO until a writer opens it (which lets every copy waiting there go at one instant)
// and then closes the window as the user would, which writes the settings.
// With KSETTINGS_HOLD_LOCK it starts no window: it takes that lock file as a copy writing its
// settings does, says it is ready ("<lock>.ready") and waits to be killed with the lock held.
#include "main_form.h"
#include "spin_edit.h"
#include "startup.h"

#include <QCheckBox>
#include <QFile>
#include <QLockFile>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString variable(const char* name)
{
    return QFile::decodeName(qgetenv(name));
}

void makeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot make %s", qPrintable(path));
}

// Copy n stands at (100 + 10n, 200 + 10n) with two-pass on for copy 1 only, the thumbnail on for
// copy 2 only and the thumbnail's second 10 + n: every key differs between the two copies.
void showValuesOfCopy(TMainForm1& form, int copy)
{
    form.move(100 + 10 * copy, 200 + 10 * copy);
    form.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(copy == 1);
    form.findChild<QCheckBox*>(QStringLiteral("CheckBox2"))->setChecked(copy == 2);
    form.findChild<TLMDSpinEdit*>(QStringLiteral("SpinEdit1"))->setValue(10 + copy);
}

} // namespace

int main(int argc, char** argv)
{
    const QString heldLock = variable("KSETTINGS_HOLD_LOCK");
    if (!heldLock.isEmpty()) {
        QLockFile lock(heldLock);
        if (!lock.tryLock(0))
            return 2;
        makeFile(heldLock + QStringLiteral(".ready"));
        for (;;)
            ::pause();
    }

    const int copy = variable("KSETTINGS_COPY").toInt();
    const QString go = variable("KSETTINGS_GO");
    return runProgram(argc, argv, [copy, go](TMainForm1& form) {
        auto* watch = new QTimer(&form);
        QObject::connect(watch, &QTimer::timeout, &form, [&form, watch, copy, go] {
            if (form.Tag() != 1)
                return;
            watch->stop();
            showValuesOfCopy(form, copy);
            makeFile(go + QStringLiteral(".ready") + QString::number(copy));
            const int pipe = ::open(QFile::encodeName(go).constData(), O_RDONLY);
            if (pipe < 0)
                qFatal("cannot open %s", qPrintable(go));
            ::close(pipe);
            form.close();
        });
        watch->start(10);
    });
}
