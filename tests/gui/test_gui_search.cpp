// The search pane on the book of tests/fixtures/searchbook carried in this executable.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTreeWidget>
#include <QtTest>

#include "ContentAccess.h"
#include "ErrorGuard.h"
#include "GuiTestMain.h"
#include "HtmlView.h"
#include "MainWindow.h"
#include "uBook.h"

using namespace lectern;

// One window serves every slot in order; the info sink is replaced for the whole run so messages
// land in infos, which init empties before each slot.
class SearchTest : public QObject {
    Q_OBJECT

    TfrmMain* w = nullptr;
    QStringList infos;
    InfoSink oldInfo;

    bool WaitForPage(const QString& address, int ms = 15000) { return ::WaitForPage(w, address, ms); }

    QStringList Results() const {
        QStringList out;
        for (int i = 0; i < w->lbFind->count(); ++i)
            out << w->lbFind->item(i)->text();
        return out;
    }

    // The spy is made before the click, so an emission during the click is counted and count()==1
    // passes without waiting; for a blank query no wait is made.
    void Search(const QString& query) {
        QSignalSpy done(w, &TfrmMain::SearchFinished);
        w->edFind->setText(query);
        QTest::mouseClick(w->btnFind, Qt::LeftButton);
        if (!NormalizeEmpty(query))
            QVERIFY(done.count() == 1 || done.wait(10000));
    }
    static bool NormalizeEmpty(const QString& q) { return q.trimmed().isEmpty(); }

    // Opens result row and returns the number of marks made.
    int Open(int row) {
        // Returns the first argument of the first MarksMade, or -2 when none comes within 5 s,
        // which keeps a timeout apart from a real count of 0.
        QSignalSpy marks(w, &TfrmMain::MarksMade);
        w->lbFind->setCurrentRow(row);
        w->OpenResult(w->lbFind->currentItem());
        if (marks.isEmpty() && !marks.wait(5000))
            return -2;
        return marks.first().first().toInt();
    }

    QVariant Js(const QString& script) { return RunJs(w, script); }

    // Marks are found by their exact inline style string, so a span styled any other way is not
    // counted; the texts come in document order.
    QStringList MarkTexts() {
        return Js("Array.from(document.querySelectorAll('span')).filter(function (s) {"
                  " return s.getAttribute('style') === 'color: #FFFFFF; background: #0066CC;'; })"
                  ".map(function (s) { return s.textContent; })")
            .toStringList();
    }

private slots:
    // The sink goes in before the window is built, so messages from construction are caught too;
    // the search pane is shown once, here, for every slot.
    void initTestCase() {
        oldInfo = SetInfoSink([this](QWidget*, const QString& text) { infos << text; });
        w = new TfrmMain(Package::Self());
        w->show();
        QVERIFY(WaitForPage(QString::fromStdString(Package::Self().PageAddress(0))));
        w->ShowFindExecute();
    }
    void cleanupTestCase() {
        delete w;
        SetInfoSink(oldInfo);
    }
    void init() { infos.clear(); }

    void startLooksOfThePane() {
        QVERIFY(!w->lbFind->isEnabled());
        QVERIFY(w->Label2->isHidden());
    }

    // An uppercase query finds the same pages as its lowercase form, while the marks keep the case
    // written in the page; the first result's tooltip gives the count 3 and an excerpt.
    void capitalsFindTheSamePagesAndMarksKeepThePageCase() {
        Search("ТОК");
        QCOMPARE(Results(), QStringList({"Электричество", "Магнетизм и ток"}));
        QVERIFY(w->lbFind->isEnabled());
        QVERIFY(w->Label2->isVisible());
        QCOMPARE(w->lbFind->currentRow(), 0);
        QVERIFY(w->ResultToolTip(w->lbFind->item(0)).startsWith("Встречается 3 раза\n"));
        QVERIFY(w->ResultToolTip(w->lbFind->item(0)).contains("ТОК"));
        QVERIFY(w->ResultToolTip(w->lbFind->item(1)).startsWith("Встречается 1 раз\nМагнетизм и ток"));
        QCOMPARE(Open(0), 3);
        QCOMPARE(w->AbsoluteIndex(w->tvContent->currentItem()), 1);
        // Across the inline element the occurrence is marked in two pieces.
        QCOMPARE(MarkTexts(), QStringList({"ТОК", "Ток", "то", "к"}));
    }

    // The second result for 'ток' matches only in its title, so opening it selects node 2 but
    // makes no marks.
    void aTitleOnlyMatchMarksNothing() {
        Search("ток");
        QCOMPARE(Open(1), 0);
        QCOMPARE(w->AbsoluteIndex(w->tvContent->currentItem()), 2);
        QVERIFY(MarkTexts().isEmpty());
    }

    void theBookPageIsSearchedToo() {
        Search("электричеств");
        QCOMPARE(Results(), QStringList({"Книга поиска", "Электричество"}));
        QCOMPARE(Open(0), 1);
        QCOMPARE(MarkTexts(), QStringList({"ЭЛЕКТРИЧЕСТВ"}));
    }

    // Markup characters in a query are matched as plain text; the second query must mark the
    // literal text without adding an image to the page.
    void markupInTheQueryMatchesAsShownAndInjectsNothing() {
        Search("a < b & c");
        QCOMPARE(Results(), QStringList({"Символы"}));
        QCOMPARE(Open(0), 1);
        QCOMPARE(MarkTexts(), QStringList({"a < b & c"}));
        QVERIFY(Js("document.body.innerText").toString().contains("Условие: a < b & c > d"));

        Search("<img src=x onerror=alert(1)>");
        QCOMPARE(Results(), QStringList({"Символы"}));
        QCOMPARE(Open(0), 1);
        QCOMPARE(Js("document.images.length").toInt(), 0);
        QCOMPARE(MarkTexts(), QStringList({"<img src=x onerror=alert(1)>"}));
    }

    void everyOccurrenceIsMarkedAndTheFirstScrolledTo() {
        Search("призма");
        QCOMPARE(Results(), QStringList({"Оптика"}));
        QCOMPARE(Open(0), 2);
        // QTRY because scrolling to the first mark may finish after MarksMade; that mark must then
        // sit at the top of the viewport, at most one pixel above it and less than five below.
        QTRY_VERIFY(Js("window.scrollY").toDouble() > 1000);
        const double top = Js("document.querySelector('span[style]').getBoundingClientRect().top").toDouble();
        QVERIFY2(top >= -1 && top < 5, qPrintable(QString::number(top)));
    }

    // A blank query shows a prompt yet keeps the old results and clears the current query, so
    // opening a result loads it with no marks: no MarksMade comes within 500 ms.
    void aBlankQueryKeepsTheResultsAndOpensWithoutMarks() {
        Search("линз");
        QCOMPARE(Results(), QStringList({"Оптика", "Оптика"}));
        Search("   ");
        QCOMPARE(infos, QStringList({"Введите ключевое слово для поиска."}));
        QCOMPARE(Results(), QStringList({"Оптика", "Оптика"}));
        QVERIFY(w->lbFind->isEnabled());
        QVERIFY(w->Label2->isVisible());
        QCOMPARE(w->CurrentSearchQuery(), std::string());
        w->lbFind->setCurrentRow(0);
        QSignalSpy marks(w, &TfrmMain::MarksMade);
        w->OpenResult(w->lbFind->currentItem());
        QVERIFY(!marks.wait(500));
        QVERIFY(MarkTexts().isEmpty());
    }

    // With no results the list is disabled and the field gets the focus with its text selected,
    // ready to be typed over.
    void noResultsSayRoAndReturnToTheField() {
        Search("сверхпроводимость");
        QCOMPARE(infos, QStringList({"По вашему запросу ничего не найдено."}));
        QVERIFY(Results().isEmpty());
        QVERIFY(!w->lbFind->isEnabled());
        QVERIFY(w->Label2->isHidden());
        QTRY_VERIFY(w->edFind->hasFocus());
        QCOMPARE(w->edFind->selectedText(), QString("сверхпроводимость"));
    }

    void enterInTheFieldAndInTheListWork() {
        QSignalSpy done(w, &TfrmMain::SearchFinished);
        w->edFind->setFocus();
        w->edFind->setText("свет");
        QTest::keyClick(w->edFind, Qt::Key_Return);
        QVERIFY(done.wait(10000));
        QCOMPARE(Results(), QStringList({"Оптика", "Оптика"}));
        QSignalSpy marks(w, &TfrmMain::MarksMade);
        w->lbFind->setCurrentRow(0);
        QTest::keyClick(w->lbFind, Qt::Key_Return);
        QVERIFY(marks.count() == 1 || marks.wait(5000));
        QCOMPARE(marks.first().first().toInt(), 1);
    }

    // The point lies 3 px above the viewport bottom, below the last item; the pointer is moved
    // there too so the click and the cursor position agree.
    void aDoubleClickBelowTheLastItemDoesNothing() {
        Search("ток");
        const QString before = w->View()->Address();
        QWidget* vp = w->lbFind->viewport();
        const QPoint below(5, vp->height() - 3);
        QVERIFY(!w->lbFind->itemAt(below));
        QCursor::setPos(vp->mapToGlobal(below));
        QTest::mouseDClick(vp, Qt::LeftButton, {}, below);
        QTest::qWait(300);
        QCOMPARE(w->View()->Address(), before);
    }

    // Two searches started back to back give one SearchFinished, for the second query; the 200 ms
    // wait lets a late signal from the first show up.
    void aNewSearchReplacesTheRunningOne() {
        QSignalSpy done(w, &TfrmMain::SearchFinished);
        w->edFind->setText("ток");
        w->btnFindClick();
        w->edFind->setText("призма");
        w->btnFindClick();
        QVERIFY(done.wait(10000));
        QTest::qWait(200);
        QCOMPARE(done.count(), 1);
        QCOMPARE(Results(), QStringList({"Оптика"}));
    }

    // The window is closed and deleted while a search for 'о' runs; the wait lets anything still
    // queued for it run, and the slot passes if nothing crashes.
    void closingDuringASearchIsSafe() {
        auto* other = new TfrmMain(Package::Self());
        other->show();
        other->edFind->setText("о");
        other->btnFindClick();
        other->close();
        delete other;
        QTest::qWait(100);
    }
};

LECTERN_GUI_TEST_MAIN(SearchTest)
#include "test_gui_search.moc"
