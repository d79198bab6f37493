// The sample textbook (books/sample), carried in this executable: every page shows with its
// pictures, the self-check answers in an alert, the media page plays its files.
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QWebEngineView>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "ContentAccess.h"
#include "GuiTestMain.h"
#include "HtmlView.h"
#include "MainWindow.h"
#include "uBook.h"

using namespace lectern;

// Fixture for the sample book: one window is created in initTestCase, and every slot after it
// navigates that same window.
class SampleTest : public QObject {
    Q_OBJECT

    TfrmMain* w = nullptr;
    QString extDir;

    // Forwards to the global helper with this window; the 20 s default gives slow pages time to
    // load.
    bool WaitForPage(const QString& address, int ms = 20000) { return ::WaitForPage(w, address, ms); }

    QVariant Js(const QString& script) { return RunJs(w, script); }

    // True once the view reports page n's own address, which is what the slots check before they
    // query the page.
    bool Show(int n) {
        w->Tree()->setCurrentItem(w->NodeAt(n));
        return WaitForPage(QString::fromStdString(Package::Self().PageAddress(n)));
    }

private slots:
    void initTestCase() {
        extDir = QFileInfo(QString::fromStdString(ExecutablePath())).dir().filePath("ext");
        // Removes any leftover copy first, because a recursive std::filesystem::copy without
        // overwrite options fails on files that already exist.
        QDir(extDir).removeRecursively();
        std::filesystem::copy(LECTERN_SAMPLE "/ext", extDir.toStdString(), std::filesystem::copy_options::recursive);
        w = new TfrmMain(Package::Self());
        w->show();
        // The first page has to finish loading before any slot runs, so no slot sees a half-loaded
        // view.
        QVERIFY(WaitForPage(QString::fromStdString(Package::Self().PageAddress(0))));
    }
    void cleanupTestCase() {
        delete w;
        QDir(extDir).removeRecursively();
    }

    void theBooksShape() {
        QCOMPARE(w->NodeCount(), 50);
        QCOMPARE(w->windowTitle(), QString("Основы информатики"));
        // NodeAt(0) is the top node with no parent, so depth 0; with its 8 children at depth 1,
        // plus 34 at depth 2 and 7 at depth 3, that makes 1 + 8 + 34 + 7 = 50.
        QCOMPARE(w->NodeAt(0)->childCount(), 8);
        int second = 0, third = 0;
        for (int i = 0; i < 50; ++i) {
            int depth = 0;
            // Depth is counted by climbing parent links until a null parent is reached.
            for (auto* p = w->NodeAt(i)->parent(); p; p = p->parent())
                ++depth;
            second += depth == 2;
            third += depth == 3;
        }
        QCOMPARE(second, 34);
        QCOMPARE(third, 7);
        QVERIFY(!w->StatusPanel()->text().isEmpty());
        QCOMPARE(QString::fromStdString(GetVersionLabel(ExecutablePath())), QString("2.0.0.103 beta"));
    }

    void everyPageShowsWithItsPictures() {
        for (int n = 0; n < 50; ++n) {
            QVERIFY2(Show(n), qPrintable(QString("page %1").arg(n)));
            // A picture that fails to load is complete but has naturalWidth 0, so both checks are
            // needed; QTRY polls while the pictures are still arriving.
            QTRY_VERIFY2(Js("Array.prototype.every.call(document.images,"
                            " function (i) { return i.complete && i.naturalWidth > 0; })")
                             .toBool(),
                         qPrintable(QString("pictures of page %1").arg(n)));
            // The title check skips page 0.
            if (n > 0)
                QVERIFY2(Js("document.body.innerText").toString().contains(w->NodeAt(n)->text(0)),
                         qPrintable(QString("page %1 shows its title").arg(n)));
        }
    }

    void theSelfCheckCountsTheRightAnswers() {
        // Page 49 holds the self-check.
        QVERIFY(Show(49));
        // Every right answer chosen, then the button pressed as a reader would.
        Js("Array.prototype.forEach.call(document.querySelectorAll('input[type=radio][value=\"1\"]'),"
           " function (r) { r.checked = true; })");
        // Scrolls so the button sits 100 px below the top of the viewport, measures again after
        // the scroll, and returns the button's centre in viewport pixels.
        const QVariantList xy = Js("(function(){var r=document.querySelector('input[type=button]')"
                                   ".getBoundingClientRect(); window.scrollTo(0, window.scrollY + r.top - 100);"
                                   " r=document.querySelector('input[type=button]').getBoundingClientRect();"
                                   " return [r.left + r.width / 2, r.top + r.height / 2];})()")
                                    .toList();
        QCOMPARE(xy.size(), 2);
        bool seen = false;
        QString text, title;
        // The handler is registered before the click because the alert opens as a modal dialog
        // while the click is being handled; it records the text and title and sets seen.
        OnNextDialog<QMessageBox>(
            [&](QMessageBox* box) {
                text = box->text();
                title = box->windowTitle();
            },
            &seen);
        // The click goes to the view's focus proxy, which is the widget that takes input for the
        // web engine view.
        QTest::mouseClick(w->View()->Engine()->focusProxy(), Qt::LeftButton, {},
                          QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble())));
        QTRY_VERIFY_WITH_TIMEOUT(seen, 20000);
        // All 8 answers with value 1 were ticked, so 8 of 8 are counted as right.
        QCOMPARE(text, QString("Правильных ответов: 8 из 8"));
        QCOMPARE(title, w->windowTitle());
    }

    void theMediaPagePlaysItsFiles() {
        // The spy is created before navigating, so a MediaRedirected signal sent during loading is
        // caught.
        QSignalSpy media(w, &TfrmMain::MediaRedirected);
        QVERIFY(Show(35));
        QCOMPARE(WaitForMedia(media, QString::fromStdString(Package::Self().PageAddress(35))),
                 QList<QVariant>({2, 1}));
        QTRY_VERIFY(Js("document.querySelector('video').readyState").toInt() >= 1);
        QTRY_VERIFY(Js("document.querySelector('audio').readyState").toInt() >= 1);
        // The second video on page 35 is hidden, while the first video and the audio reach
        // readyState 1 or more.
        QCOMPARE(Js("document.querySelectorAll('video')[1].style.visibility").toString(), QString("hidden"));
    }
};

LECTERN_GUI_TEST_MAIN(SampleTest)
#include "test_sample.moc"
