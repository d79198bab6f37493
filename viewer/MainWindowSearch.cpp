// The search pane: a search runs off the GUI thread and its results arrive in page order;
// opening a result shows the page with every occurrence marked.

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include "ContentAccess.h"
#include "ErrorGuard.h"
#include "HtmlView.h"
#include "MainWindow.h"
#include "Search.h"
#include "uBook.h"

namespace lectern {

namespace {
// kPageNumberRole holds the page number that ResultToolTip and OpenResult read back; kPageRole
// holds the hit's page pointer stored as an integer.
constexpr int kPageNumberRole = Qt::UserRole;
constexpr int kPageRole = Qt::UserRole + 1;
// A search shows its progress when it takes longer than this.
constexpr qint64 kProgressAfterMs = 300;

// The background role and the palette's Base colour are both switched, so a disabled list is
// painted in the button colour and an enabled one in the normal base colour.
void SetListLook(QListWidget* list, bool enabled) {
    list->setEnabled(enabled);
    list->setBackgroundRole(enabled ? QPalette::Base : QPalette::Button);
    QPalette p = list->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(enabled ? QPalette::Base : QPalette::Button));
    list->setPalette(p);
}
} // namespace

void TfrmMain::BuildSearch() {
    SetListLook(lbFind, false);
    connect(btnFind, &QPushButton::clicked, this, [this] { Guarded(this, [this] { btnFindClick(); }); });
    // Enter in the field searches; the key goes on to the field as well.
    connect(edFind, &QLineEdit::returnPressed, this, [this] { Guarded(this, [this] { btnFindClick(); }); });
    // Mouse events reach the viewport and key events reach the list itself, so both get the
    // filter.
    lbFind->installEventFilter(this);
    lbFind->viewport()->installEventFilter(this);
}

void TfrmMain::CancelSearch() {
    // Bumping the generation makes the worker's progress callback answer false, and makes every
    // hit, progress or done message still queued from the old run be dropped on arrival; join then
    // blocks the GUI thread until the worker returns.
    ++searchGeneration_;
    if (searchThread_.joinable())
        searchThread_.join();
    searchRunning_ = false;
    sbBottom->clearMessage();
}

void TfrmMain::btnFindClick() {
    SearchQuery = NormalizeQuery(edFind->text().toStdString());
    if (SearchQuery.empty()) {
        ShowInformation(this, "Введите ключевое слово для поиска.");
        return;
    }
    CancelSearch();
    lbFind->clear();
    SetListLook(lbFind, false);
    Label2->hide();
    // The BookSearch is built once and reused by later searches and by ResultToolTip.
    if (!search_)
        search_ = std::make_unique<BookSearch>(*GetBook(), package_);

    const int generation = searchGeneration_;
    searchRunning_ = true;
    searchStarted_ = QDateTime::currentMSecsSinceEpoch();
    // The worker gets its own copy of the query and the generation, so a later change to
    // SearchQuery or searchGeneration_ cannot alter what this run searches for.
    const std::string query = SearchQuery;
    BookSearch* search = search_.get();
    searchThread_ = std::thread([this, search, query, generation] {
        QString error;
        try {
            qint64 lastReport = 0;
            search->Run(
                query,
                [&](const SearchHit& hit) {
                    // Each hit is copied into a queued call, so SearchHitArrived runs on the GUI
                    // thread in the order the hits were found.
                    QMetaObject::invokeMethod(this, [this, generation, hit] { SearchHitArrived(generation, hit); },
                                              Qt::QueuedConnection);
                },
                [&](int done, int total) {
                    // This is how the worker sees cancellation: once CancelSearch or a newer
                    // search has moved the generation on, the callback answers false.
                    if (searchGeneration_ != generation)
                        return false;
                    const qint64 now = QDateTime::currentMSecsSinceEpoch();
                    // Progress is posted at most every 100 ms; since lastReport starts at 0, the
                    // first call always posts.
                    if (now - lastReport >= 100) {
                        lastReport = now;
                        QMetaObject::invokeMethod(this, [this, generation, done, total] { SearchProgress(generation, done, total); },
                                                  Qt::QueuedConnection);
                    }
                    return true;
                });
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // Done is posted after the hits, even when Run threw, so SearchDone sees every hit of this
        // run already in the list.
        QMetaObject::invokeMethod(this, [this, generation, error] { SearchDone(generation, error); },
                                  Qt::QueuedConnection);
    });
}

void TfrmMain::SearchHitArrived(int generation, const SearchHit& hit) {
    if (generation != searchGeneration_)
        return;
    auto* item = new QListWidgetItem(QString::fromStdString(hit.title), lbFind);
    item->setData(kPageNumberRole, hit.pageNumber);
    item->setData(kPageRole, QVariant::fromValue(reinterpret_cast<quintptr>(hit.page)));
}

QString TfrmMain::ResultToolTip(const QListWidgetItem* item) {
    if (!item || !search_ || SearchQuery.empty())
        return {};
    const HitDetails d = search_->Describe(item->data(kPageNumberRole).toInt(), SearchQuery);
    if (d.occurrences == 0)
        return {};
    const int n = d.occurrences;
    // Russian plural: n=3 or 22 gives "раза", while n=12 (12 % 100 lies in 12..14), n=5 or n=1
    // gives "раз".
    const bool few = n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14);
    return QStringLiteral("Встречается %1 %2\n%3").arg(n).arg(few ? "раза" : "раз", QString::fromStdString(d.context));
}

void TfrmMain::SearchProgress(int generation, int done, int total) {
    if (generation != searchGeneration_ || !searchRunning_)
        return;
    // A search that ends within 300 ms never shows a progress message.
    if (QDateTime::currentMSecsSinceEpoch() - searchStarted_ < kProgressAfterMs)
        return;
    sbBottom->showMessage(QStringLiteral("Поиск: просмотрено %1 из %2 страниц…").arg(done).arg(total));
}

void TfrmMain::SearchDone(int generation, const QString& error) {
    if (generation != searchGeneration_)
        return;
    // The worker's last act is posting this call, so this join returns almost at once.
    if (searchThread_.joinable())
        searchThread_.join();
    searchRunning_ = false;
    sbBottom->clearMessage();
    if (!error.isEmpty()) {
        // The list keeps what was found so far and stays disabled.
        ShowError(this, error);
        // The count here includes the hits found before the error.
        emit SearchFinished(lbFind->count());
        return;
    }
    if (lbFind->count() == 0) {
        ShowInformation(this, "По вашему запросу ничего не найдено.");
        // With no hits, the field gets the focus with its text selected, ready for a new word.
        edFind->setFocus();
        edFind->selectAll();
    } else {
        Label2->show();
        SetListLook(lbFind, true);
        // Selecting row 0 lets Enter open the first result at once.
        lbFind->setCurrentRow(0);
    }
    emit SearchFinished(lbFind->count());
}

void TfrmMain::lbFindDblClick(const QPoint& pos) {
    // A double-click on empty space opens nothing; otherwise the item the click made current is
    // opened.
    if (!lbFind->itemAt(pos))
        return;
    OpenResult(lbFind->currentItem());
}

void TfrmMain::lbFindKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        OpenResult(lbFind->currentItem());
}

void TfrmMain::OpenResult(QListWidgetItem* item) {
    if (!item || closing_)
        return;
    const int n = item->data(kPageNumberRole).toInt();
    // The tree follows the opened page without a second navigation.
    if (QTreeWidgetItem* node = NodeAt(n); node && node != tvContent->currentItem()) {
        // followingView_ is set only while the tree's current item changes and is cleared right
        // after.
        followingView_ = true;
        tvContent->setCurrentItem(node);
        tvContent->scrollToItem(node);
        followingView_ = false;
    }
    ShowPage(n);
    // The expected address is taken before waiting, so the marks go only on this page and are
    // skipped when another page loaded or the window began closing during the wait.
    const QString address = QString::fromStdString(package_.PageAddress(n));
    wbContent->WaitForDocument(0);
    // Only the page just opened gets the marks.
    if (!closing_ && wbContent->Address() == address)
        HighlightMatches(SearchQuery);
}

void TfrmMain::HighlightMatches(const std::string& query) {
    Quietly([&] {
        if (query.empty() || !wbContent->HasDocument())
            return;
        // Nothing is marked for an empty query or an empty view; the count the view reports is
        // passed on as MarksMade.
        wbContent->HighlightMatches(QString::fromStdString(query), [this](int count) { emit MarksMade(count); });
    });
}

} // namespace lectern
