#pragma once

#include "application.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Like QTEST_MAIN, but with the program's own application object, so errors that leave an
// event handler reach the error box and the font substitutes are installed. The user's cache
// folder (the run log) is one of the test's own, so tests never write into the real one.
#define KAVETTA_TEST_MAIN(TestClass)                                                                                   \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QTemporaryDir cacheFolder;                                                                                     \
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheFolder.path()));                                              \
        TApplication application(argc, argv);                                                                          \
        application.setAttribute(Qt::AA_Use96Dpi, true);                                                               \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
