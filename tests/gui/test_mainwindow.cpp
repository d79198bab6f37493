// Runs with the test book of tests/fixtures/guibook in this executable's own .rsrc.
#include <QDesktopServices>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWebEngineView>
#include <QtTest>
#include <fstream>

#include "ContentAccess.h"
#include "ErrorGuard.h"
#include "GuiTestMain.h"
#include "HtmlView.h"
#include "MainWindow.h"
#include "ResWriter.h"
#include "uBook.h"

using namespace lectern;

namespace {

// Counts whatever reaches it: a page must never get here.
class RequestCounter : public QTcpServer {
public:
    int connections = 0;

protected:
    // Counts each connection, then lets the base class queue it as pending as usual.
    void incomingConnection(qintptr socket) override {
        ++connections;
        QTcpServer::incomingConnection(socket);
    }
};

// Captures the addresses handed to the system's browser.
class UrlSink : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Called by name through QDesktopServices::setUrlHandler, which passes the address as a QUrl.
    void open(const QUrl& url) { urls << url; }
};

QString Address(int n) { return QString::fromStdString(Package::Self().PageAddress(n)); }

// A package file that holds nothing but a manifest.
QString ManifestOnlyPackage(const QTemporaryDir& dir, const std::string& manifest) {
    // Builds a resource image with a single RT_RCDATA entry named MANIFEST holding the given text,
    // written as book.res inside dir; the file lives only as long as dir does.
    const std::string image = WriteRes({ResourceEntry{ResourceId::Text("RT_RCDATA"),
                                                      ResourceId::Text("MANIFEST"), 0x419, manifest}});
    const QString path = dir.filePath("book.res");
    std::ofstream(path.toStdString(), std::ios::binary).write(image.data(), static_cast<std::streamsize>(image.size()));
    return path;
}

} // namespace

// One window over the test book serves the slots in order; most slots select their node first, so
// they do not rely on where the slot before left the tree.
class MainWindowTest : public QObject {
    Q_OBJECT

    TfrmMain* window = nullptr;

    bool WaitForPage(const QString& address, int ms = 15000) { return ::WaitForPage(window, address, ms); }

    // Index of the selected node in the tree's flat order, which the slots compare with page
    // numbers.
    int Current() const { return window->AbsoluteIndex(window->Tree()->currentItem()); }

    // A real click, as a reader makes it: a click made by a script carries no user
    // gesture, and the view's history then skips the page it came from.
    void Click(const char* id) {
        // The element's centre comes from a script in the page; the result arrives asynchronously,
        // hence the QTRY on done, and that point is clicked on the engine's focus proxy widget.
        QVariant rect;
        bool done = false;
        window->View()->RunScript(
            QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                           "return [r.left + r.width / 2, r.top + r.height / 2];})()")
                .arg(id),
            [&](const QVariant& v) {
                rect = v;
                done = true;
            });
        QTRY_VERIFY(done);
        const QVariantList xy = rect.toList();
        QVERIFY(xy.size() == 2);
        QWidget* target = window->View()->Engine()->focusProxy();
        QVERIFY(target);
        const QPoint p(qRound(xy[0].toDouble()), qRound(xy[1].toDouble()));
        QTest::mouseClick(target, Qt::LeftButton, {}, p);
    }

private slots:
    void initTestCase() {
        window = new TfrmMain(Package::Self());
        window->show();
        QVERIFY(WaitForPage(Address(0)));
    }

    void cleanupTestCase() { delete window; }

    // The caption is the title, ' :: ' and the author line; the view's NewCaption must agree with
    // it, and the status panel text is checked too.
    void startupCaptionAuthorAndStatus() {
        QCOMPARE(window->windowTitle(), QStringLiteral("Книга для окна :: Автор Автор манифеста"));
        QCOMPARE(window->View()->NewCaption(), window->windowTitle());
        // The hidden author (absent here) replaces the manifest's.
        QVERIFY(window->HasBook());
        QCOMPARE(QString::fromStdString(window->GetBook()->Author), QString());
        QCOMPARE(window->StatusPanel()->text(), QStringLiteral("Окно: проверка строки состояния"));
        QCOMPARE(window->ChosenOuterSize(), WindowSizeForScreen(QGuiApplication::primaryScreen()->size()));
    }

    // The expected sizes are 85% of the width and 80% of the height, with a half rounded to even:
    // 1010 × 0.85 = 858.5 gives 858, 1030 × 0.85 = 875.5 gives 876, and 10 × 0.8 = 8.
    void windowSizeForScreens_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("window");
        QTest::newRow("1366x768") << QSize(1366, 768) << QSize(1161, 614);
        QTest::newRow("1920x1080") << QSize(1920, 1080) << QSize(1632, 864);
        QTest::newRow("1280x1024") << QSize(1280, 1024) << QSize(1088, 819);
        QTest::newRow("half to even, down") << QSize(1010, 10) << QSize(858, 8);
        QTest::newRow("half to even, up") << QSize(1030, 10) << QSize(876, 8);
    }
    void windowSizeForScreens() {
        QFETCH(QSize, screen);
        QFETCH(QSize, window);
        QCOMPARE(WindowSizeForScreen(screen), window);
    }

    // Six nodes in preorder, node k showing page k, with node 0 being the book itself; only the
    // root starts expanded, and the image follows the node: an open or closed book for a chapter,
    // a sheet for a leaf.
    void treeShapeDataAndImages() {
        QCOMPARE(window->NodeCount(), 6);
        const QStringList titles = {"Книга для окна", "Раздел 1",   "Раздел 1.1",
                                    "Раздел 1.2",     "Раздел 2", "Раздел без страницы"};
        for (int k = 0; k < 6; ++k) {
            QTreeWidgetItem* node = window->NodeAt(k);
            QCOMPARE(node->text(0), titles[k]);
            QCOMPARE(window->NodePage(node)->PageNumber(), k);
        }
        QCOMPARE(window->NodePage(window->NodeAt(0)), static_cast<TPage*>(window->GetBook()));
        QCOMPARE(window->Tree()->topLevelItemCount(), 1);
        QVERIFY(window->NodeAt(0)->isExpanded());
        QVERIFY(!window->NodeAt(1)->isExpanded());
        QCOMPARE(window->NodeImage(window->NodeAt(0)), int(kOpenBook));
        QCOMPARE(window->NodeImage(window->NodeAt(1)), int(kClosedBook));
        QCOMPARE(window->NodeImage(window->NodeAt(2)), int(kNotepadSheet));
        QCOMPARE(window->NodeImage(window->NodeAt(4)), int(kNotepadSheet));

        // The image follows each expand and collapse, not only the starting state.
        window->NodeAt(1)->setExpanded(true);
        QCOMPARE(window->NodeImage(window->NodeAt(1)), int(kOpenBook));
        window->NodeAt(1)->setExpanded(false);
        QCOMPARE(window->NodeImage(window->NodeAt(1)), int(kClosedBook));
        QCOMPARE(window->NodeImage(window->NodeAt(2)), int(kNotepadSheet));
        QVERIFY(window->Tree()->editTriggers() == QAbstractItemView::NoEditTriggers);
    }

    // Action11 at the first node and Action10 at the last leave the selection as it is; stepping
    // forward from node 1 enters its collapsed first child and expands the chapter.
    void chapterStepsAtBothEndsAndIntoACollapsedChapter() {
        window->Tree()->setCurrentItem(window->NodeAt(0));
        QVERIFY(WaitForPage(Address(0)));
        window->Action11Execute();
        QCOMPARE(Current(), 0);
        window->NodeAt(1)->setExpanded(false);
        window->Action10Execute();
        QCOMPARE(Current(), 1);
        window->Action10Execute();
        QCOMPARE(Current(), 2);  // into the collapsed chapter
        QVERIFY(window->NodeAt(1)->isExpanded());
        QVERIFY(WaitForPage(Address(2)));
        window->Action11Execute();
        QCOMPARE(Current(), 1);
        window->Tree()->setCurrentItem(window->NodeAt(5));
        window->Action10Execute();
        QCOMPARE(Current(), 5);
    }

    // Node 5 has no page resource, so the view shows about:blank while the node stays selected.
    void aPageWithoutResourceShowsTheBlankPage() {
        window->Tree()->setCurrentItem(window->NodeAt(5));
        QVERIFY(WaitForPage("about:blank"));
        QCOMPARE(Current(), 5);
    }

    // A clicked link to another page selects that page's node, and the view's Back and Forward
    // move the selection along with them.
    void aLinkBetweenPagesSelectsItsNodeAndHistoryFollows() {
        window->Tree()->setCurrentItem(window->NodeAt(1));
        QVERIFY(WaitForPage(Address(1)));
        Click("link4");
        QVERIFY(WaitForPage(Address(4)));
        QTRY_COMPARE(Current(), 4);

        window->View()->GoBack();
        QVERIFY(WaitForPage(Address(1)));
        QTRY_COMPARE(Current(), 1);
        // Following the view did not navigate again, so Forward is still there.
        QVERIFY(window->View()->CanGoForward());
        window->View()->GoForward();
        QVERIFY(WaitForPage(Address(4)));
        QTRY_COMPARE(Current(), 4);
    }

    // A link to a fragment of the same page keeps node 2 selected and leaves the view idle.
    void aFragmentLinkLeavesTheTreeAlone() {
        window->Tree()->setCurrentItem(window->NodeAt(2));
        QVERIFY(WaitForPage(Address(2)));
        Click("frag");
        QTest::qWait(300);
        QCOMPARE(Current(), 2);
        QVERIFY(!window->View()->Busy());
    }

    void rightClickSelectsTheNodeUnderThePointer() {
        window->Tree()->setCurrentItem(window->NodeAt(0));
        QTreeWidgetItem* target = window->NodeAt(4);
        const QRect r = window->Tree()->visualItemRect(target);
        QTest::mousePress(window->Tree()->viewport(), Qt::RightButton, {}, r.center());
        QTest::mouseRelease(window->Tree()->viewport(), Qt::RightButton, {}, r.center());
        QCOMPARE(Current(), 4);
        QVERIFY(WaitForPage(Address(4)));
        // 2 px above the bottom of the viewport, below the last node, so no item is there and the
        // selection must stay on node 4.
        const QPoint below(5, window->Tree()->viewport()->height() - 2);
        QTest::mousePress(window->Tree()->viewport(), Qt::RightButton, {}, below);
        QTest::mouseRelease(window->Tree()->viewport(), Qt::RightButton, {}, below);
        QCOMPARE(Current(), 4);
    }

    // The external link points to the port this server listens on; the link must go to the system
    // browser, caught by sink, while the page stays and the server sees no connection at all.
    void noRequestLeavesTheView() {
        RequestCounter server;
        if (!server.listen(QHostAddress::LocalHost, 47811))
            QSKIP("port 47811 is taken");
        UrlSink sink;
        QDesktopServices::setUrlHandler("http", &sink, "open");
        window->Tree()->setCurrentItem(window->NodeAt(4));
        window->View()->Navigate(Address(4));
        QVERIFY(WaitForPage(Address(4)));
        window->Tree()->setCurrentItem(window->NodeAt(1));
        QVERIFY(WaitForPage(Address(1)));
        Click("ext");
        QTRY_COMPARE(sink.urls.size(), 1);
        QCOMPARE(sink.urls.first().toString(), QStringLiteral("http://127.0.0.1:47811/outside"));
        // Gives a request from the page time to reach the server, if one were made.
        QTest::qWait(500);
        QCOMPARE(window->View()->Address(), Address(1));  // the page stays
        QCOMPARE(server.connections, 0);
        QDesktopServices::unsetUrlHandler("http");
    }

    // Exactly one error naming the missing manifest resource, after which the window keeps its
    // design-time title and size and has no nodes.
    void missingManifestShowsTheErrorAndTheDesignTimeWindow() {
        QStringList errors;
        const ErrorSink old = SetErrorSink([&](QWidget*, const QString& m) { errors << m; });
        const Package noBook = Package::FromFile("/bin/sh");
        TfrmMain w(noBook);
        SetErrorSink(old);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains("RT_RCDATA/MANIFEST"), qPrintable(errors.first()));
        QCOMPARE(w.windowTitle(), QStringLiteral("Lectern"));
        QCOMPARE(w.size(), QSize(792, 473));
        QCOMPARE(w.NodeCount(), 0);
    }

    // A manifest with no parts gives a single open-book node, and neither chapter step moves off
    // it.
    void aBookWithoutSectionsIsOneOpenBook() {
        QTemporaryDir dir;
        const Package p = Package::FromFile(ManifestOnlyPackage(dir, "<Book Title=\"Одна\"/>").toStdString());
        TfrmMain w(p);
        QCOMPARE(w.NodeCount(), 1);
        QCOMPARE(w.windowTitle(), QStringLiteral("Одна"));
        QCOMPARE(w.NodeImage(w.NodeAt(0)), int(kOpenBook));
        w.Action10Execute();
        w.Action11Execute();
        QCOMPARE(w.AbsoluteIndex(w.Tree()->currentItem()), 0);
    }

    // Closing a window that is shown frees its book, checked on a package that holds only a
    // manifest.
    void closingFreesTheBook() {
        QTemporaryDir dir;
        const Package p = Package::FromFile(
            ManifestOnlyPackage(dir, "<Book Title=\"T\"><Part Title=\"a\"/></Book>").toStdString());
        TfrmMain w(p);
        w.show();
        QVERIFY(w.HasBook());
        w.close();
        QVERIFY(!w.HasBook());
    }
};

LECTERN_GUI_TEST_MAIN(MainWindowTest)
#include "test_mainwindow.moc"
