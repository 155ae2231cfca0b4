// A program that starts a child the way the run does, writes the child's id to a file and
// waits: until it is killed, or until its standard input closes, when it exits without ending
// the child itself (nor destroying its object).
#include "child_process.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    QCoreApplication application(argc, argv);
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QStringList arguments{QString::fromLocal8Bit(argv[2])};
    // Never destroyed: only the program's end may take the child with it.
    auto* child = new Platform::ChildProcess;
    if (!child->start(program, arguments, QString(), Platform::ChildProcess::Capture::StandardError))
        return 1;
    QFile file(QString::fromLocal8Bit(argv[3]));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QByteArray::number(child->processId()));
    file.close();
    char buffer[64];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    std::exit(0);
}
