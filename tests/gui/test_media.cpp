// Media players on pages of tests/fixtures/mediabook, carried in this executable; the
// test puts the files into the ext folder beside it.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "ContentAccess.h"
#include "GuiTestMain.h"
#include "HtmlView.h"
#include "MainWindow.h"
#include "Media.h"

using namespace lectern;
namespace fs = std::filesystem;

// Fixture whose slots share one main window; QtTest runs initTestCase before the first slot and
// cleanupTestCase after the last one, and runs the other slots in the order they are declared.
class MediaTest : public QObject {
    Q_OBJECT

    TfrmMain* w = nullptr;
    // Folder named ext beside the test executable; initTestCase fills it and cleanupTestCase
    // deletes it with everything in it.
    QString extDir;

    QVariant Js(const QString& script) { return RunJs(w, script); }

    // Shows page n and waits until its players have been handled.
    QList<QVariant> Show(int n) {
        // The spy is attached before the selection changes, so a MediaRedirected emitted while the
        // page is still loading is still caught.
        QSignalSpy media(w, &TfrmMain::MediaRedirected);
        w->Tree()->setCurrentItem(w->NodeAt(n));
        // WaitForMedia is handed the spy and the page's address; the slots below compare the list
        // it returns with pairs of counts.
        return WaitForMedia(media, QString::fromStdString(Package::Self().PageAddress(n)));
    }

private slots:
    void mapping() {
        // A temporary folder whose name holds Cyrillic letters and spaces checks that the mapping
        // keeps such paths intact.
        QTemporaryDir tmp;
        const std::string dir = tmp.filePath("Книги с пробелами").toStdString();
        fs::create_directories(dir + "/ext/video");
        fs::create_directories(dir + "/ext/folder");
        fs::create_directories(dir + "/extras");
        for (const char* f : {"/ext/video/clip.webm", "/extras/a.avi", "/secret.txt"})
            QFile(QString::fromStdString(dir + f)).open(QIODevice::WriteOnly);
        // The link lives inside ext but points at a file outside it, so that file can only be
        // reached by following the link.
        fs::create_symlink(dir + "/secret.txt", dir + "/ext/link.webm");
        // The executable need not exist; only its path is used to build and match addresses.
        const std::string exe = dir + "/book";
        // Address of the ext folder under the RT_HTML resource of that executable; every local
        // case below is built on it.
        const std::string base = "res://" + exe + "/RT_HTML/ext";
        const struct {
            std::string address;
            MediaTarget::Kind kind;
        } cases[] = {
            {base + "/video/clip.webm", MediaTarget::Found},
            {base + "/video/none.webm", MediaTarget::Missing},
            {base, MediaTarget::Missing},                      // the folder itself
            {base + "/folder", MediaTarget::Missing},          // not a file
            {base + "ras/a.avi", MediaTarget::Missing},        // outside the ext folder
            {base + "/../extras/a.avi", MediaTarget::Missing}, // ditto, through ..
            {base + "/link.webm", MediaTarget::Missing},       // ditto, through a link
            {"http://127.0.0.1/clip.webm", MediaTarget::Foreign},
            {"res://" + QString::fromStdString(exe).toUpper().toStdString() + "/RT_HTML/ext/video/clip.webm",
             MediaTarget::Foreign},
            {"res://" + QString::fromStdString(exe).replace(" ", "%20").toStdString() +
                 "/RT_HTML/ext/video/clip.webm",
             MediaTarget::Foreign},
        };
        // Each case is checked on its own, and QVERIFY2 prints the address that failed.
        for (const auto& c : cases)
            QVERIFY2(MapMediaAddress(c.address, exe).kind == c.kind, c.address.c_str());
        // For a Found address the file path is the ext folder on disk plus the remaining part of
        // the address.
        QCOMPARE(MapMediaAddress(base + "/video/clip.webm", exe).file, dir + "/ext/video/clip.webm");
    }

    void initTestCase() {
        // Uses the same ext folder beside the executable that the window's players are mapped to.
        extDir = QFileInfo(QString::fromStdString(ExecutablePath())).dir().filePath("ext");
        QDir().mkpath(extDir + "/video");
        // QFile::copy fails when the target already exists, so a copy left by an earlier run is
        // removed first.
        QFile::remove(extDir + "/video/clip.webm");
        QVERIFY(QFile::copy(LECTERN_FIXTURES "/media/clip.webm", extDir + "/video/clip.webm"));
        w = new TfrmMain(Package::Self());
        w->show();
    }
    void cleanupTestCase() {
        delete w;
        QDir(extDir).removeRecursively();
    }

    void aPageWithoutMediaIsUnchanged() {
        // Page 1 is selected and left to finish loading first, so that selecting page 0 below is a
        // real change of item and starts a new load.
        w->Tree()->setCurrentItem(w->NodeAt(1));
        QTRY_VERIFY(!w->View()->Busy());
        const QList<QVariant> r = Show(0);
        QCOMPARE(r, QList<QVariant>({0, 0}));
        // indexOf returns -1 when no inline style attribute appears anywhere in the body.
        QCOMPARE(Js("document.body.innerHTML.indexOf('style=')").toInt(), -1);
    }

    void anExistingFilePlaysAndAMissingOneHidesItsPlayer() {
        const QList<QVariant> r = Show(1);
        QCOMPARE(r, QList<QVariant>({1, 1}));
        const QString src = Js("document.getElementById('v').src").toString();
        QCOMPARE(QUrl(src).toLocalFile(), extDir + "/video/clip.webm");
        // readyState 1 or more means the player has at least loaded the file's metadata; QTRY
        // polls because loading runs asynchronously.
        QTRY_VERIFY(Js("document.getElementById('v').readyState").toInt() >= 1);
        QCOMPARE(Js("document.getElementById('v').error").toString(), QString());
        // The player whose file is missing stays in the layout but is hidden, is 1 pixel wide and
        // is not playing.
        QCOMPARE(Js("document.getElementById('a').style.visibility").toString(), QString("hidden"));
        QCOMPARE(Js("document.getElementById('a').getBoundingClientRect().width").toDouble(), 1.0);
        QVERIFY(Js("document.getElementById('a').paused").toBool());
    }

    void aForeignPlayerFirstLeavesTheExtPlayerWorking() {
        const QList<QVariant> r = Show(2);
        QCOMPARE(r, QList<QVariant>({1, 0}));
        QCOMPARE(QUrl(Js("document.getElementById('v').src").toString()).toLocalFile(),
                 extDir + "/video/clip.webm");
        // The http player keeps its address unchanged, and its empty inline visibility shows that
        // no style was set on it.
        QCOMPARE(Js("document.getElementById('f').src").toString(), QString("http://127.0.0.1:47811/x.ogg"));
        QCOMPARE(Js("document.getElementById('f').style.visibility").toString(), QString());
    }

    void theBlankPage() {
        const QList<QVariant> r = Show(3);
        // Page 3 loads as about:blank, and the result is compared with the pair {0, 0}.
        QCOMPARE(w->View()->Address(), QString("about:blank"));
        QCOMPARE(r, QList<QVariant>({0, 0}));
    }
};

LECTERN_GUI_TEST_MAIN(MediaTest)
#include "test_media.moc"
