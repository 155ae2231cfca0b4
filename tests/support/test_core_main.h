#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Like QTEST_GUILESS_MAIN, for what runs without any window: the user's cache folder (the run
// log) is one of the test's own, so tests never write into the real one.
#define KAVETTA_CORE_TEST_MAIN(TestClass)                                                                              \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        QTemporaryDir cacheFolder;                                                                                     \
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheFolder.path()));                                              \
        QCoreApplication application(argc, argv);                                                                      \
        TestClass test;                                                                                                \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
