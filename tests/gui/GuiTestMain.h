#pragma once
// main() for window tests: the res: scheme must be registered before QApplication exists.

#include <QApplication>
#include <QtTest>

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <functional>

#include "Application.h"
#include "HtmlView.h"
#include "MainWindow.h"

#define LECTERN_GUI_TEST_MAIN(TestClass)                                                   \
    int main(int argc, char** argv) {                                                     \
        lectern::PrepareProcess();                                                        \
        QApplication app(argc, argv);                                                     \
        lectern::PrepareApplication(app);                                                 \
        TestClass test;                                                                   \
        return QTest::qExec(&test, argc, argv);                                           \
    }

// Runs check on the first modal dialog of type D that opens, then closes it. It waits as
// long as the machine needs: a dialog left open would block the test for good.
template <class D>
inline void OnNextDialog(const std::function<void(D*)>& check, bool* seen) {
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            timer->stop();
            check(d);
            *seen = true;
            d->reject();
        } else if (clock->elapsed() > 120000) {
            timer->stop();
        } else {
            return;
        }
        timer->deleteLater();
        delete clock;
    });
    timer->start(50);
}


// Waits until the window's view has loaded the page at address.
inline bool WaitForPage(lectern::TfrmMain* w, const QString& address, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (!w->View()->Busy() && w->View()->Address() == address)
            return true;
        QTest::qWait(20);
    }
    qWarning() << "the view shows" << w->View()->Address() << "not" << address;
    return false;
}

// Runs a script in the window's page and returns its result.
inline QVariant RunJs(lectern::TfrmMain* w, const QString& script, int ms = 10000) {
    QVariant result;
    bool done = false;
    w->View()->RunScript(script, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    QElapsedTimer t;
    t.start();
    while (!done && t.elapsed() < ms)
        QTest::qWait(10);
    return result;
}

// The (played, hidden) counts that the window reported for the page at address, from a spy
// on TfrmMain::MediaRedirected; empty when none came in time.
inline QList<QVariant> WaitForMedia(QSignalSpy& spy, const QString& address, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        for (const auto& args : spy)
            if (args.at(0).toString() == address)
                return args.mid(1);
        spy.wait(100);
    }
    return {};
}
