#include "application.h"
#include "paths.h"
#include "startup.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    return runKavetta(Platform::applicationFilePath());
}
