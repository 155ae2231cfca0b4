#include "application.h"
#include "paths.h"
#include "startup.h"

int main(int argc, char** argv)
{
    // Every argument is a path to take in, whatever it looks like ("-reverse", "-display"): Qt
    // sees the program name alone and takes its settings from the environment.
    const QStringList arguments = commandLineArguments(argc, argv);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    TApplication application(qtArgc, qtArgv);
    return runKavetta(Platform::applicationFilePath(), arguments);
}
