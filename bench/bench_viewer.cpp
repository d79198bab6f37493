// Start-up, navigation and memory of the viewer against a floor: a minimal Qt WebEngine
// program that shows the same pages from the same package through the same scheme.
//
//   build/bench/bench_viewer [runs]
//
// Each run starts two child processes of this executable, the viewer and the floor, in turn;
// the figures are medians over the runs.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QTreeWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Application.h"
#include "ContentAccess.h"
#include "ProcessMemory.h"
#include "HtmlView.h"
#include "MainWindow.h"

// The environment passed on to posix_spawn, so children see the QT_QPA_PLATFORM set by main.
extern char** environ;

namespace {

using namespace lectern;
using Clock = std::chrono::steady_clock;

// Number of tree navigations per child. Their median is reported.
constexpr int kNavigations = 12;

// Takes v by value and sorts the copy. An empty vector gives 0, and an even count averages the two
// middle values. For example, {3,1,2,4} gives (2+3)/2 = 2.5.
double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// ---- child side -------------------------------------------------------------------

// Waits for one load of the view to finish, running the event loop.
void WaitLoad(QWebEnginePage* page, const std::function<void()>& start) {
    QEventLoop loop;
    // Connected before start runs, so a load that finishes at once still ends the loop.
    auto c = QObject::connect(page, &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
    start();
    loop.exec();
    // Disconnected so later loads do not signal a loop that no longer exists.
    QObject::disconnect(c);
}

void Report(const char* what, double value) {
    std::printf("%s %.3f\n", what, value);
    // Flushed at once because stdout is a pipe, and the parent times the start from the moment the
    // "shown" line arrives.
    std::fflush(stdout);
}

// After the figures, the parent measures memory; the child exits when stdin closes.
void AwaitParent() {
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    // Blocks until the parent closes its end of the pipe. getline then returns at end of file.
    std::getline(std::cin, line);
}

int RunChild(bool floor, int argc, char** argv) {
    PrepareProcess();
    QApplication app(argc, argv);
    PrepareApplication(app);
    const Package& package = Package::Self();
    int pages = 0;
    // Counts pages by probing indexes until the first missing one.
    while (package.HasPageResource(pages))
        ++pages;
    std::vector<double> navs;

    if (!floor) {
        TfrmMain window(package);
        QWebEnginePage* page = window.View()->Engine()->page();
        QEventLoop first;
        QObject::connect(page, &QWebEnginePage::loadFinished, &first, &QEventLoop::quit);
        window.show();
        // Waits for the first load only if the view is still loading. Otherwise the load already
        // finished and exec would never return.
        if (window.View()->Busy())
            first.exec();
        // The value is 0 because the parent measures the start time itself, from spawn to
        // receiving this line.
        Report("shown", 0);
        for (int i = 1; i <= kNavigations; ++i) {
            // Steps through pages 1 to pages-1 in strides of 7 and never returns to page 0. For
            // example, with 10 pages, i = 1 gives 1 + 7 % 9 = 8 and i = 2 gives 1 + 14 % 9 = 6.
            const int n = 1 + (i * 7) % std::max(1, pages - 1);
            QElapsedTimer t;
            t.start();
            WaitLoad(page, [&] { window.Tree()->setCurrentItem(window.NodeAt(n)); });
            navs.push_back(t.nsecsElapsed() / 1e6);
        }
        Report("nav", Median(navs));
        AwaitParent();
        return 0;
    }

    // The floor serves pages through the same profile and scheme as the viewer, so only the
    // viewer's own work differs.
    HtmlView::PrepareProfile(package);
    QWebEngineView view;
    view.resize(1000, 700);
    QWebEnginePage* page = view.page();
    QEventLoop first;
    QObject::connect(page, &QWebEnginePage::loadFinished, &first, &QEventLoop::quit);
    view.load(QUrl(QString::fromStdString(package.PageAddress(0))));
    view.show();
    first.exec();
    Report("shown", 0);
    for (int i = 1; i <= kNavigations; ++i) {
        const int n = 1 + (i * 7) % std::max(1, pages - 1);
        QElapsedTimer t;
        t.start();
        // The same page sequence as the viewer, loaded directly by address instead of by selecting
        // a tree item.
        WaitLoad(page, [&] { view.load(QUrl(QString::fromStdString(package.PageAddress(n)))); });
        navs.push_back(t.nsecsElapsed() / 1e6);
    }
    Report("nav", Median(navs));
    AwaitParent();
    return 0;
}

// ---- parent side ------------------------------------------------------------------


struct Figures {
    // start is the time from spawn to the "shown" line in ms, nav is the child's median navigation
    // in ms, and pss is the child tree's PSS in MiB.
    double start = 0, nav = 0, pss = 0;
};

Figures RunOnce(const char* self, bool floor) {
    // out carries the child's stdout to the parent, and in carries the parent's writes to the
    // child's stdin.
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0)
        std::exit(2);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, in[0], 0);
    // The child keeps only its own ends. An inherited write end of in would stop its stdin from
    // ever reaching end of file.
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addclose(&fa, in[1]);
    char* argv[] = {const_cast<char*>(self), const_cast<char*>(floor ? "--floor" : "--viewer"),
                    nullptr};
    pid_t pid;
    // Taken just before the spawn, so process start and Qt set-up count towards the start figure.
    const auto t0 = Clock::now();
    if (posix_spawn(&pid, self, &fa, nullptr, argv, environ) != 0)
        std::exit(2);
    // The parent closes its copies of the child's ends. Once the child exits, fgets then sees end
    // of file instead of blocking.
    close(out[1]);
    close(in[0]);
    FILE* f = fdopen(out[0], "r");
    Figures fig;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        char word[32];
        double v = 0;
        // A line with no word at all is ignored. "%31s" keeps the word within its 32-byte buffer.
        if (std::sscanf(line, "%31s %lf", word, &v) < 1)
            continue;
        if (!std::strcmp(word, "shown"))
            fig.start = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        else if (!std::strcmp(word, "nav"))
            fig.nav = v;
        else if (!std::strcmp(word, "ready")) {
            // Memory is measured while the child is still alive and waiting in AwaitParent.
            fig.pss = static_cast<double>(TreePssKb(pid)) / 1024.0;
            break;
        }
    }
    // Closing the write end gives the child end of file on stdin, so it leaves AwaitParent and
    // exits. waitpid then reaps it.
    close(in[1]);
    fclose(f);
    int status;
    waitpid(pid, &status, 0);
    return fig;
}

} // namespace

int main(int argc, char** argv) {
    // Child mode is checked first, so children skip the run count and the self path.
    if (argc >= 2 && (!std::strcmp(argv[1], "--viewer") || !std::strcmp(argv[1], "--floor")))
        return RunChild(!std::strcmp(argv[1], "--floor"), argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The first argument is the run count. Anything that is not a positive number gives 1 run, and
    // no argument gives 5.
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 5;
    char self[4096];
    // readlink does not add a terminator, so one byte is kept free and the NUL is written after
    // it.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return 2;
    self[n] = '\0';
    std::vector<double> vs, fs, vn, fn, vm, fm;
    for (int i = 0; i < runs; ++i) {
        // Each run spawns the viewer first and then the floor, so both see similar system
        // conditions.
        const Figures v = RunOnce(self, false);
        const Figures f = RunOnce(self, true);
        vs.push_back(v.start), vn.push_back(v.nav), vm.push_back(v.pss);
        fs.push_back(f.start), fn.push_back(f.nav), fm.push_back(f.pss);
        std::fprintf(stderr, "run %d: viewer %.0f ms / %.1f ms / %.0f MiB, floor %.0f ms / %.1f ms / %.0f MiB\n",
                     i + 1, v.start, v.nav, v.pss, f.start, f.nav, f.pss);
    }
    std::printf("\n%-34s %10s %10s %7s %7s\n", "figure (median of runs)", "viewer", "floor", "ratio", "goal");
    auto row = [](const char* name, double v, double f, double goal) {
        // The ratio is printed as 0 when the floor figure is 0.
        std::printf("%-34s %10.1f %10.1f %7.2f %7.2f\n", name, v, f, f > 0 ? v / f : 0, goal);
    };
    row("start to first page shown, ms", Median(vs), Median(fs), 1.15);
    row("tree selection to page loaded, ms", Median(vn), Median(fn), 1.2);
    row("memory (PSS of all processes), MiB", Median(vm), Median(fm), 1.15);
    return 0;
}
