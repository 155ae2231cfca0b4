// A program that starts a child the way the run starts its encoder, writes the child's id to
// a file and waits to be killed.
#include "process.h"

#include <QFile>
#include <QString>

#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 4)
        return 2;
    auto child = Platform::startProcess(QString::fromLocal8Bit(argv[1]), {QString::fromLocal8Bit(argv[2])});
    if (!child.valid())
        return 1;
    QFile file(QString::fromLocal8Bit(argv[3]));
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(QByteArray::number(child.processId));
    file.close();
    for (;;)
        ::pause();
}
