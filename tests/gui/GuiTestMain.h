#pragma once
// main() for window tests: the res: scheme must be registered before QApplication exists.

#include <QApplication>
#include <QtTest>

#include "Application.h"

#define LECTERN_GUI_TEST_MAIN(TestClass)                                                   \
    int main(int argc, char** argv) {                                                     \
        lectern::PrepareProcess();                                                        \
        QApplication app(argc, argv);                                                     \
        lectern::PrepareApplication(app);                                                 \
        TestClass test;                                                                   \
        return QTest::qExec(&test, argc, argv);                                           \
    }
