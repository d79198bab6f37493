#pragma once
// The viewer's window: contents tree and search on the left, the page on the right.

#include <QMainWindow>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSplitter;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace lectern {

class BookSearch;
struct SearchHit;
class HtmlView;
class Package;
class TAboutBox;
class TBook;
class TPage;

// The outer window size for a screen: 85 % of its width and 80 % of its height, each
// rounded to the nearest integer with halves to even.
QSize WindowSizeForScreen(const QSize& screen);

// The images of the tree's nodes.
enum TreeImage { kClosedBook = 0, kOpenBook = 1, kNotepadSheet = 2 };

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(const Package& package, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Node k of the tree (pre-order), or nullptr.
    QTreeWidgetItem* NodeAt(int absoluteIndex) const;
    int AbsoluteIndex(const QTreeWidgetItem* node) const;
    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    TPage* NodePage(const QTreeWidgetItem* node) const;
    int NodeImage(const QTreeWidgetItem* node) const;

    bool HasBook() const { return book_ != nullptr; }
    TBook* GetBook();
    void FreeBook();

    void ShowPage(int pageNumber);
    void Action10Execute();  // next chapter
    void Action11Execute();  // previous chapter

    // Window commands.
    void HideControlsExecute();
    void ShowContentExecute();
    void ShowFindExecute();
    void PrevExecute();
    void NextExecute();
    void FindExecute();
    void PrintExecute();
    void AboutExecute();
    void tsControlChange(int newTab);
    void wbContentEnter();
    // Returns whether the wheel event is handled (processed no further).
    bool FormMouseWheel(const QPoint& globalPos);

    void SetAboutBox(TAboutBox* box) { aboutBox_ = box; }

    // Search.
    void btnFindClick();
    void OpenResult(QListWidgetItem* item);
    void HighlightMatches(const std::string& query);
    const std::string& CurrentSearchQuery() const { return SearchQuery; }
    bool SearchRunning() const { return searchRunning_; }
    // How often the last query stands on a result's page, and where first.
    QString ResultToolTip(const QListWidgetItem* item);
    QAction* ActionNamed(const QString& name) const;

    HtmlView* View() const { return wbContent; }
    QTreeWidget* Tree() const { return tvContent; }
    QLabel* StatusPanel() const { return sbPanel; }
    const Package& PackageInUse() const { return package_; }

    // The outer size that start-up chose (empty when it did not get that far).
    QSize ChosenOuterSize() const { return outerSize_; }

signals:
    // The page in the view has loaded (after the window's own handling).
    void PageLoaded(const QString& address);
    void SearchFinished(int results);
    // The media players of the page have been pointed at their files or hidden.
    void MediaRedirected(const QString& address, int played, int hidden);
    void MarksMade(int count);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildLayout();
    void BuildActions();
    void FormCreate();
    void FormClose();
    void FillContents(QTreeWidget* tree);
    void AddPageNodes(QTreeWidgetItem* parent, TPage* page);
    void tvContentChange();
    void tvContentCollapsed(QTreeWidgetItem* node);
    void tvContentExpanded(QTreeWidgetItem* node);
    void tvContentGetImageIndex(QTreeWidgetItem* node);
    void tvContentGetSelectedIndex(QTreeWidgetItem* node);
    void RedrawTree();
    void tvContentMouseDown(Qt::MouseButtons buttons, const QPoint& pos);
    void wbContentBeforeNavigate2(const QString& address, bool byNavigate);
    void wbContentDocumentComplete(const QString& address);
    void BuildSearch();
    void lbFindDblClick(const QPoint& pos);
    void lbFindKeyDown(QKeyEvent* event);
    void CancelSearch();
    void SearchHitArrived(int generation, const SearchHit& hit);
    void SearchProgress(int generation, int done, int total);
    void SearchDone(int generation, const QString& error);

    const Package& package_;
    std::unique_ptr<TBook> book_;
    std::vector<QTreeWidgetItem*> nodes_;
    QSize outerSize_;
    bool sizeApplied_ = false;
    bool closing_ = false;
    bool followingView_ = false;  // the tree is following a navigation of the view
    TAboutBox* aboutBox_ = nullptr;
    std::string SearchQuery;
    std::unique_ptr<BookSearch> search_;
    std::thread searchThread_;
    std::atomic<int> searchGeneration_{0};
    bool searchRunning_ = false;
    qint64 searchStarted_ = 0;
    std::vector<QAction*> actions_;

public:
    // Controls, named as in the window's definition.
    QMenuBar* ActionMainMenu = nullptr;
    QToolBar* ActionToolBar1 = nullptr;
    QStatusBar* sbBottom = nullptr;
    QLabel* sbPanel = nullptr;
    QSplitter* splitter = nullptr;
    QWidget* controlPanel = nullptr;
    QTabBar* tsControl = nullptr;
    QTreeWidget* tvContent = nullptr;
    QWidget* pnlFind = nullptr;
    QFrame* Panel3 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* edFind = nullptr;
    QPushButton* btnFind = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* lbFind = nullptr;
    QWidget* spContent = nullptr;
    QFrame* wbPanel = nullptr;
    HtmlView* wbContent = nullptr;
};

} // namespace lectern
