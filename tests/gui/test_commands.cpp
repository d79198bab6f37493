// Window commands, the find dialog, the print preview and the About box, on the test book
// of tests/fixtures/guibook carried in this executable.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QWebEngineView>
#include <QtTest>

#include "AboutBox.h"
#include "ContentAccess.h"
#include "ErrorGuard.h"
#include "FindDialog.h"
#include "GuiTestMain.h"
#include "HtmlView.h"
#include "MainWindow.h"
#include "PrintPreview.h"
#include "Shortcuts.h"
#include "uBook.h"

using namespace lectern;

namespace {

// Address of page n of the book carried in this executable, as Package::Self gives it; the slots
// compare it with the address the view reports as loaded.
QString Address(int n) { return QString::fromStdString(Package::Self().PageAddress(n)); }

} // namespace

// All slots share the window w built in initTestCase and run in the order written, so each one
// that switches the control tab puts it back to index 0, the contents tab, for the slots after it.
class CommandsTest : public QObject {
    Q_OBJECT

    TfrmMain* w = nullptr;
    TAboutBox* about = nullptr;

    bool WaitForPage(const QString& address, int ms = 15000) { return ::WaitForPage(w, address, ms); }

    // Presses a key as the reader does, on whatever has the focus.
    void Press(const QKeySequence& keys) {
        // Keys go to the focused widget, so each shortcut is checked from where the reader is
        // typing, such as the tree or the page; with no focused widget, they go to the window
        // itself.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keySequence(target, keys);
    }

    // Sends one wheel notch downward (angle delta -120) at the widget's centre, with local and
    // global positions both set, and reports whether a handler accepted the event.
    bool Wheel(QWidget* over) {
        const QPoint local = over->rect().center();
        QWheelEvent e(QPointF(local), QPointF(over->mapToGlobal(local)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &e);
        return e.isAccepted();
    }

private slots:
    // The about box must be set before any slot calls AboutExecute, and page 0 must be loaded so
    // the first slot starts from a settled view.
    void initTestCase() {
        w = new TfrmMain(Package::Self());
        about = new TAboutBox(w);
        w->SetAboutBox(about);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(WaitForPage(Address(0)));
    }
    void cleanupTestCase() { delete w; }

    void storedShortcuts_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QKeySequence>("keys");
        // Each row pairs an integer as stored in the book with the key sequence that
        // ShortcutFromStored must make of it.
        QTest::newRow("F1") << 112 << QKeySequence(Qt::Key_F1);
        QTest::newRow("F2") << 113 << QKeySequence(Qt::Key_F2);
        QTest::newRow("F3") << 114 << QKeySequence(Qt::Key_F3);
        QTest::newRow("Ctrl+F") << 16454 << QKeySequence(Qt::CTRL | Qt::Key_F);
        QTest::newRow("Ctrl+H") << 16456 << QKeySequence(Qt::CTRL | Qt::Key_H);
        QTest::newRow("Ctrl+K") << 16459 << QKeySequence(Qt::CTRL | Qt::Key_K);
        QTest::newRow("Ctrl+Alt+P") << 49232 << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P);
        QTest::newRow("Shift+A") << (8192 + 'A') << QKeySequence(Qt::SHIFT | Qt::Key_A);
    }
    void storedShortcuts() {
        QFETCH(int, stored);
        QFETCH(QKeySequence, keys);
        QCOMPARE(ShortcutFromStored(stored), keys);
    }

    // Each toolbar action is written as its object name, with '|' for each separator, so one
    // string checks both the order and the grouping.
    void barsFollowTheActionTable() {
        QStringList bar;
        for (QAction* a : w->ActionToolBar1->actions())
            bar << (a->isSeparator() ? QString("|") : a->objectName());
        QCOMPARE(bar.join(' '), QString("Action4 Action11 Action10 | Action5 Action6 | Action8 Action7"));
        // The main menu has exactly two top menus; only the first entry of each is checked, plus
        // the texts, tips and category carried by single actions.
        const auto menus = w->ActionMainMenu->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(menus[0]->text(), QString("Книга"));
        QCOMPARE(menus[0]->menu()->actions().first()->objectName(), QString("FileExit1"));
        QCOMPARE(menus[1]->text(), QString("Помощь"));
        QCOMPARE(menus[1]->menu()->actions().first()->text(), QString("О программе"));
        QCOMPARE(w->ActionNamed("FileExit1")->toolTip(), QString("Закрыть"));
        QCOMPARE(w->ActionNamed("FileExit1")->statusTip(), QString("Закрыть приложение"));
        QCOMPARE(w->ActionNamed("Action4")->toolTip(), QString("Показать/скрыть содержание"));
        QCOMPARE(w->ActionNamed("Action7")->property("category").toString(), QString("Вид"));
    }

    // F3 hides and shows the control panel and spContent together; on showing, focus goes to the
    // control of the current tab, the tree on tab 0 and the search field on tab 1.
    void f3TwiceHidesAndShowsThePane() {
        w->tsControl->setCurrentIndex(0);
        w->tvContent->setFocus();
        Press(Qt::Key_F3);
        QVERIFY(w->controlPanel->isHidden());
        QVERIFY(w->spContent->isHidden());
        Press(Qt::Key_F3);
        QVERIFY(w->controlPanel->isVisible());
        QVERIFY(w->spContent->isVisible());
        QTRY_VERIFY(w->tvContent->hasFocus());

        w->tsControl->setCurrentIndex(1);
        Press(Qt::Key_F3);
        Press(Qt::Key_F3);
        QTRY_VERIFY(w->edFind->hasFocus());
        w->tsControl->setCurrentIndex(0);
    }

    // From a hidden pane, F1 and F2 show it and pick the tab themselves: F1 gives tab 0 with the
    // tree and hides pnlFind, and F2 gives tab 1 with pnlFind and the field, whichever tab was
    // current before.
    void f1AndF2FromAHiddenPane() {
        w->tsControl->setCurrentIndex(1);
        w->HideControlsExecute();
        QVERIFY(w->controlPanel->isHidden());
        Press(Qt::Key_F1);
        QVERIFY(w->controlPanel->isVisible());
        QCOMPARE(w->tsControl->currentIndex(), 0);
        QVERIFY(w->tvContent->isVisible());
        QVERIFY(w->pnlFind->isHidden());
        QTRY_VERIFY(w->tvContent->hasFocus());

        w->HideControlsExecute();
        Press(Qt::Key_F2);
        QVERIFY(w->controlPanel->isVisible());
        QCOMPARE(w->tsControl->currentIndex(), 1);
        QVERIFY(w->pnlFind->isVisible());
        QTRY_VERIFY(w->edFind->hasFocus());
        w->tsControl->setCurrentIndex(0);
    }

    // Focus is put back inside the page before each press, so Ctrl+K, Ctrl+H and F3 are checked as
    // keys typed in the page: Ctrl+K moves the tree from node 1 to 2 and Ctrl+H back to 1.
    void shortcutsWorkInsideThePage() {
        w->tsControl->setCurrentIndex(0);
        w->Tree()->setCurrentItem(w->NodeAt(1));
        QVERIFY(WaitForPage(Address(1)));
        w->View()->FocusDocument();
        QTRY_VERIFY(w->View()->HasFocusInside());
        Press(QKeySequence(Qt::CTRL | Qt::Key_K));
        QCOMPARE(w->AbsoluteIndex(w->Tree()->currentItem()), 2);
        QVERIFY(WaitForPage(Address(2)));
        w->View()->FocusDocument();
        QTRY_VERIFY(w->View()->HasFocusInside());
        Press(QKeySequence(Qt::CTRL | Qt::Key_H));
        QCOMPARE(w->AbsoluteIndex(w->Tree()->currentItem()), 1);
        QVERIFY(WaitForPage(Address(1)));
        w->View()->FocusDocument();
        QTRY_VERIFY(w->View()->HasFocusInside());
        Press(Qt::Key_F3);
        QVERIFY(w->controlPanel->isHidden());
        Press(Qt::Key_F3);
        QVERIFY(w->controlPanel->isVisible());
    }

    // FormMouseWheel takes a global point and returns true only when it stops the event; each case
    // checks that return value and where the focus went.
    void wheelRouting() {
        w->tsControl->setCurrentIndex(0);
        w->tvContent->setFocus();
        QTRY_VERIFY(w->tvContent->hasFocus());
        // Over the page: the page takes the focus and the tree does not scroll.
        QVERIFY(w->View()->Engine()->focusProxy());
        QVERIFY(w->FormMouseWheel(w->wbPanel->mapToGlobal(w->wbPanel->rect().center())));
        QTRY_VERIFY(w->View()->HasFocusInside());

        // Over the left pane: the tree takes the focus, the event goes on.
        QVERIFY(!w->FormMouseWheel(w->controlPanel->mapToGlobal(w->controlPanel->rect().center())));
        QTRY_VERIFY(w->tvContent->hasFocus());

        // With the search tab the tree is hidden: no focus moves.
        w->tsControl->setCurrentIndex(1);
        w->lbFind->setFocus();
        QVERIFY(!w->FormMouseWheel(w->controlPanel->mapToGlobal(w->controlPanel->rect().center())));
        QVERIFY(!w->tvContent->hasFocus());
        w->tsControl->setCurrentIndex(0);

        // The bars move no focus and leave the event to its usual processing.
        w->tvContent->setFocus();
        for (QWidget* bar : {static_cast<QWidget*>(w->ActionToolBar1), static_cast<QWidget*>(w->ActionMainMenu),
                             static_cast<QWidget*>(w->sbBottom), w->spContent}) {
            QVERIFY(!w->FormMouseWheel(bar->mapToGlobal(bar->rect().center())));
            QVERIFY(w->tvContent->hasFocus());
        }

        // Through the event itself: a wheel over the page's own widget is stopped there.
        w->tvContent->setFocus();
        QTRY_VERIFY(w->tvContent->hasFocus());
        // Unlike the direct calls above, this goes through the real event path to the page's own
        // widget, so the routing is checked as a mouse would trigger it.
        Wheel(w->View()->Engine()->focusProxy());
        QTRY_VERIFY(w->View()->HasFocusInside());
    }

    // On a new window with no history, Action5 and Action6 must leave the address as it is and
    // report no error; the error sink collects messages instead of showing them.
    void backAtStartDoesNothing() {
        QStringList errors;
        const ErrorSink old = SetErrorSink([&](QWidget*, const QString& m) { errors << m; });
        {
            // The inner scope destroys fresh before the old sink comes back, so errors raised
            // while it closes are caught too.
            TfrmMain fresh(Package::Self());
            fresh.show();
            QTRY_VERIFY(!fresh.View()->Busy());
            const QString before = fresh.View()->Address();
            fresh.ActionNamed("Action5")->trigger();
            fresh.ActionNamed("Action6")->trigger();
            QTest::qWait(200);
            QCOMPARE(fresh.View()->Address(), before);
        }
        SetErrorSink(old);
        QVERIFY(errors.isEmpty());
    }

    // The find dialog shows its count as 'current из total' and recounts whenever the text or the
    // match-case box changes; QTRY waits for each recount.
    void findDialogCountsMatches() {
        w->Tree()->setCurrentItem(w->NodeAt(2));
        QVERIFY(WaitForPage(Address(2)));
        w->ActionNamed("Action7")->trigger();
        auto* find = w->findChild<FindDialog*>();
        QVERIFY(find);
        QTRY_VERIFY(find->isVisible());
        QCOMPARE(find->windowTitle(), w->windowTitle());
        find->Text()->setText("раздел");
        QTRY_COMPARE(find->Count()->text(), QString("1 из 1"));
        find->Text()->setText("т");  // "Текст" holds it twice, once as a capital
        QTRY_COMPARE(find->Count()->text(), QString("1 из 2"));
        find->FindNext(false);
        QTRY_COMPARE(find->Count()->text(), QString("2 из 2"));
        find->Text()->setText("текст");
        QTRY_COMPARE(find->Count()->text(), QString("1 из 1"));
        // Page 2 has the word only as 'Текст', so with case matching on, the lowercase query finds
        // nothing.
        find->MatchCase()->setChecked(true);
        QTRY_COMPARE(find->Count()->text(), QString("0 из 0"));
        QTest::keyClick(find, Qt::Key_Escape);
        QVERIFY(!find->isVisible());
        QVERIFY(find->Count()->text().isEmpty());
    }

    // The preview dialog is modal, so the watcher is armed before the trigger; seen and pages are
    // checked right after the trigger returns, which the test expects only once the dialog has
    // been shown and closed.
    void printPreviewShowsThePages() {
        w->Tree()->setCurrentItem(w->NodeAt(1));
        QVERIFY(WaitForPage(Address(1)));
        bool seen = false;
        int pages = 0;
        OnNextDialog<QPrintPreviewDialog>(
            [&](QPrintPreviewDialog* d) {
                auto* preview = d->findChild<QPrintPreviewWidget*>();
                // The preview lays out its pages after it opens, so this waits until at least one
                // page is counted.
                QTRY_VERIFY(preview && preview->pageCount() > 0);
                pages = preview->pageCount();
            },
            &seen);
        w->ActionNamed("Action8")->trigger();
        QVERIFY(seen);
        QCOMPARE(pages, 1);
    }

    // PrintToPdf gives the page as PDF bytes, and painting that preview onto a PDF printer must
    // write those very bytes to the file, which the comparison below checks byte for byte.
    void printingToAFileKeepsTheVectorPage() {
        const QByteArray pdf = w->View()->PrintToPdf();
        QVERIFY(pdf.startsWith("%PDF"));
        QTemporaryDir dir;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("out.pdf"));
        PrintPreview preview(pdf, w);
        QCOMPARE(preview.PageCount(), 1);
        preview.Paint(&printer);
        QFile out(dir.filePath("out.pdf"));
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray written = out.readAll();
        QCOMPARE(written, pdf);
        QVERIFY(written.contains("/Font"));  // text, not a picture of it
    }

    // Two passes over the same about box: with a mail address the author label acts as a link, and
    // with none it is plain text; the maker label is a link in both.
    void aboutBoxWithAndWithoutMail() {
        bool seen = false;
        w->GetBook()->AuthorMail = "reader@example.org";
        w->GetBook()->Author = "Автор";
        OnNextDialog<TAboutBox>(
            [&](TAboutBox* a) {
                QCOMPARE(a->windowTitle(), QString("О программе"));
                QCOMPARE(a->size(), QSize(354, 307));
                QCOMPARE(a->lblName->text(), QString("Lectern"));
                QCOMPARE(a->lblMaker->text(), QString("ЗОРЕНЬ"));
                QCOMPARE(a->lblVersion->text(), QString("2.0.0.103 beta"));
                QCOMPARE(a->lblBookName->text(), QString("Книга для окна"));
                QCOMPARE(a->lblBookAuthor->text(), QString("Автор"));
                QCOMPARE(a->lblBookAuthor->toolTip(), QString("mailto:reader@example.org"));
                QVERIFY(a->IsLink(a->lblBookAuthor));
                // The link look is checked: colour, pointing cursor, and an underline only while
                // the pointer is over the label, simulated with Enter and Leave events sent
                // straight to it.
                QCOMPARE(a->lblBookAuthor->palette().color(QPalette::WindowText), QColor(0, 0, 128));
                QCOMPARE(a->lblBookAuthor->cursor().shape(), Qt::PointingHandCursor);
                QEvent enter(QEvent::Enter);
                QApplication::sendEvent(a->lblBookAuthor, &enter);
                QVERIFY(a->lblBookAuthor->font().underline());
                QEvent leave(QEvent::Leave);
                QApplication::sendEvent(a->lblBookAuthor, &leave);
                QVERIFY(!a->lblBookAuthor->font().underline());
                QVERIFY(a->IsLink(a->lblMaker));
                QCOMPARE(a->lblMaker->toolTip(), MakerAddress());
            },
            &seen);
        w->AboutExecute();
        QVERIFY(seen);

        seen = false;
        w->GetBook()->AuthorMail.clear();
        OnNextDialog<TAboutBox>(
            [&](TAboutBox* a) {
                QVERIFY(!a->IsLink(a->lblBookAuthor));
                QVERIFY(a->lblBookAuthor->toolTip().isEmpty());
                QCOMPARE(a->lblBookAuthor->cursor().shape(), Qt::ArrowCursor);
                QEvent enter(QEvent::Enter);
                QApplication::sendEvent(a->lblBookAuthor, &enter);
                QVERIFY(!a->lblBookAuthor->font().underline());
                QVERIFY(a->IsLink(a->lblMaker));
            },
            &seen);
        w->AboutExecute();
        QVERIFY(seen);
    }

    // A window made from a file without a book: errors from its construction are collected and the
    // old sink is restored at once, and the about box must show empty book fields without creating
    // a book.
    void aboutBoxBeforeAnyBookExists() {
        QStringList errors;
        const ErrorSink old = SetErrorSink([&](QWidget*, const QString& m) { errors << m; });
        const Package noBook = Package::FromFile("/bin/sh");
        TfrmMain empty(noBook);
        SetErrorSink(old);
        QVERIFY(!empty.HasBook());
        TAboutBox box(&empty);
        empty.SetAboutBox(&box);
        bool seen = false;
        OnNextDialog<TAboutBox>(
            [&](TAboutBox* a) {
                QVERIFY(a->lblBookName->text().isEmpty());
                QVERIFY(a->lblBookAuthor->text().isEmpty());
                QVERIFY(a->lblBookAuthor->toolTip().isEmpty());
                QVERIFY(a->mmInfo->toPlainText().isEmpty());
            },
            &seen);
        empty.AboutExecute();
        QVERIFY(seen);
        QVERIFY(!empty.HasBook());  // looking does not create it
    }

    // A separate window is closed here rather than the shared w; FileExit1 must both hide it and
    // release its book.
    void closeEndsTheWindowAndFreesTheBook() {
        TfrmMain other(Package::Self());
        other.show();
        QVERIFY(other.HasBook());
        other.ActionNamed("FileExit1")->trigger();
        QVERIFY(!other.isVisible());
        QVERIFY(!other.HasBook());
    }
};

LECTERN_GUI_TEST_MAIN(CommandsTest)
#include "test_commands.moc"
