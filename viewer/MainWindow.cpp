/*
 * Builds the viewer window's widgets, loads the book from the package manifest into a pre-order
 * list of tree nodes, and keeps the contents tree and the HTML view in step. Selecting a node
 * navigates the view to that page. Navigations that the page or the history start come back
 * through BeforeNavigate2 and move the tree selection with followingView_ set, so they cause no
 * second navigation. When a document completes, its media players are collected, mapped to files
 * beside the package, and pointed at them or hidden, with MediaRedirected reporting the counts.
 * FormClose clears the nodes before the book is freed, because they hold raw pointers to its
 * pages.
 */
#include "MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "ContentAccess.h"
#include "ErrorGuard.h"
#include "HtmlView.h"
#include "Media.h"
#include "Search.h"
#include "uBook.h"

namespace lectern {

namespace {

// Data kept on column 0 of each tree item: the TPage pointer, the node's pre-order position in
// nodes_, and its TreeImage value.
constexpr int kPageRole = Qt::UserRole;
constexpr int kIndexRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;

// Size used until FormCreate replaces it with one derived from the primary screen.
const QSize kDesignClientSize(792, 473);

// Maps a TreeImage value to its icon, and any value outside 0..2 falls back to the closed book.
// The icons are built once, on the first call.
QIcon TreeIcon(int image) {
    static const QIcon icons[] = {QIcon(":/icons/book-closed.svg"), QIcon(":/icons/book-open.svg"),
                                  QIcon(":/icons/notepad-sheet.svg")};
    return icons[image >= 0 && image <= 2 ? image : 0];
}

} // namespace

// Example: a 1920 by 1080 screen gives 1920 × 0.85 = 1632 and 1080 × 0.8 = 864, so the window is
// 1632 by 864.
QSize WindowSizeForScreen(const QSize& screen) {
    // nearbyint rounds halves to even in the default rounding mode.
    return QSize(static_cast<int>(std::nearbyint(screen.width() * 0.85)),
                 static_cast<int>(std::nearbyint(screen.height() * 0.8)));
}

// The order matters. BuildLayout creates the menu bar, tool bar, tab bar and view that
// BuildActions wires up. FormCreate then fills the tree built by then, and its screen-based resize
// supersedes the design size.
TfrmMain::TfrmMain(const Package& package, QWidget* parent)
    : QMainWindow(parent), package_(package) {
    setObjectName("frmMain");
    setWindowTitle("Lectern");
    BuildLayout();
    BuildActions();
    BuildSearch();
    resize(kDesignClientSize);
    FormCreate();
}

// Cancels any search here as FormClose does, so a window destroyed without being closed also
// cancels it.
TfrmMain::~TfrmMain() {
    CancelSearch();
}

void TfrmMain::BuildLayout() {
    QFont font = QApplication::font();
    font.setPointSize(8);
    setFont(font);

    ActionMainMenu = menuBar();
    ActionMainMenu->setObjectName("ActionMainMenu");
    ActionMainMenu->setFixedHeight(24);

    ActionToolBar1 = addToolBar(QString());
    ActionToolBar1->setObjectName("ActionToolBar1");
    ActionToolBar1->setFixedHeight(26);
    ActionToolBar1->setMovable(false);
    ActionToolBar1->setIconSize(QSize(16, 16));
    ActionToolBar1->toggleViewAction()->setVisible(false);
    // With no context menu on the main window, right-clicking the bars offers no toolbar toggle,
    // and the hidden toggle action keeps the bar out of other menus.
    setContextMenuPolicy(Qt::NoContextMenu);

    sbBottom = statusBar();
    sbBottom->setObjectName("sbBottom");
    sbBottom->setFixedHeight(19);
    // The status bar's one stretching panel; FormCreate fills it with hidden string 1.
    sbPanel = new QLabel(sbBottom);
    sbPanel->setObjectName("sbBottomPanel0");
    sbBottom->addWidget(sbPanel, 1);

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName("splitter");
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);

    controlPanel = new QWidget(splitter);
    controlPanel->setObjectName("controlPanel");
    controlPanel->setMinimumWidth(200);
    auto* left = new QVBoxLayout(controlPanel);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);

    // Tab 0 shows tvContent and tab 1 shows pnlFind; tsControlChange and the Show commands depend
    // on this order.
    tsControl = new QTabBar(controlPanel);
    tsControl->setObjectName("tsControl");
    tsControl->addTab("Содержание");
    tsControl->addTab("Поиск");
    tsControl->setFixedHeight(25);
    tsControl->setExpanding(false);
    tsControl->setDrawBase(true);
    left->addWidget(tsControl);

    tvContent = new QTreeWidget(controlPanel);
    tvContent->setObjectName("tvContent");
    tvContent->setHeaderHidden(true);
    tvContent->setColumnCount(1);
    tvContent->setIndentation(19);
    tvContent->setIconSize(QSize(16, 16));
    tvContent->setFrameShape(QFrame::StyledPanel);
    tvContent->setFrameShadow(QFrame::Plain);
    tvContent->setUniformRowHeights(true);
    tvContent->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tvContent->header()->setStretchLastSection(false);
    left->addWidget(tvContent, 1);

    pnlFind = new QWidget(controlPanel);
    pnlFind->setObjectName("pnlFind");
    auto* find = new QVBoxLayout(pnlFind);
    find->setContentsMargins(0, 0, 0, 0);
    find->setSpacing(0);
    Panel3 = new QFrame(pnlFind);
    Panel3->setObjectName("Panel3");
    Panel3->setFrameShape(QFrame::StyledPanel);
    Panel3->setFixedHeight(76);
    auto* p3 = new QVBoxLayout(Panel3);
    p3->setContentsMargins(1, 0, 1, 0);
    p3->setSpacing(0);
    Label1 = new QLabel("Ключевое слово для поиска:", Panel3);
    Label1->setObjectName("Label1");
    Label1->setContentsMargins(1, 5, 3, 3);
    p3->addWidget(Label1);
    edFind = new QLineEdit(Panel3);
    edFind->setObjectName("edFind");
    edFind->setFrame(true);
    p3->addWidget(edFind);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(3, 3, 1, 3);
    buttonRow->addStretch(1);
    btnFind = new QPushButton("Найти", Panel3);
    btnFind->setObjectName("btnFind");
    btnFind->setFixedSize(75, 25);
    buttonRow->addWidget(btnFind);
    p3->addLayout(buttonRow);
    find->addWidget(Panel3);
    Label2 = new QLabel("Выберите раздел для просмотра:", pnlFind);
    Label2->setObjectName("Label2");
    Label2->setContentsMargins(3, 5, 3, 5);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    Label2->hide();
    find->addWidget(Label2);
    lbFind = new QListWidget(pnlFind);
    lbFind->setObjectName("lbFind");
    lbFind->setFrameShape(QFrame::NoFrame);
    lbFind->setEnabled(false);
    lbFind->setBackgroundRole(QPalette::Button);
    find->addWidget(lbFind, 1);
    // The find panel starts hidden, so the contents tree is what shows first.
    pnlFind->hide();
    left->addWidget(pnlFind, 1);

    wbPanel = new QFrame(splitter);
    wbPanel->setObjectName("wbPanel");
    wbPanel->setFrameShape(QFrame::StyledPanel);
    wbPanel->setMinimumWidth(400);
    auto* right = new QVBoxLayout(wbPanel);
    right->setContentsMargins(0, 0, 0, 0);
    // The shared profile is prepared before the first HtmlView is constructed.
    HtmlView::PrepareProfile(package_);
    wbContent = new HtmlView(wbPanel);
    wbContent->setObjectName("wbContent");
    right->addWidget(wbContent);

    splitter->addWidget(controlPanel);
    splitter->addWidget(wbPanel);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Starting widths; the minimum widths of 200 and 400 set above still apply.
    splitter->setSizes({200, 600});
    // Handle 1 sits between the two panes. HideControlsExecute hides and shows it together with
    // the control panel, and FormMouseWheel tests it as a child of its own.
    spContent = splitter->handle(1);
    spContent->setObjectName("spContent");

    // currentItemChanged fires for mouse, keyboard and programmatic changes. Action10, Action11,
    // tvContentMouseDown and the queued selection in wbContentBeforeNavigate2 all end up in
    // tvContentChange this way.
    connect(tvContent, &QTreeWidget::currentItemChanged, this, [this] { tvContentChange(); });
    connect(tvContent, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* n) { tvContentCollapsed(n); });
    connect(tvContent, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* n) { tvContentExpanded(n); });
    // Lets eventFilter see mouse presses on the tree for tvContentMouseDown.
    tvContent->viewport()->installEventFilter(this);
    connect(wbContent, &HtmlView::BeforeNavigate2, this,
            [this](const QString& a, bool byNavigate) { wbContentBeforeNavigate2(a, byNavigate); });
    connect(wbContent, &HtmlView::DocumentComplete, this,
            [this](const QString& a) { wbContentDocumentComplete(a); });
}

void TfrmMain::FormCreate() {
    Guarded(this, [this] {
        // The tree is read-only and the view has no context menu.
        tvContent->setEditTriggers(QAbstractItemView::NoEditTriggers);
        wbContent->setContextMenuPolicy(Qt::NoContextMenu);
        {
            // The stream lives only in this inner block, so it is released once the tree is
            // filled.
            const auto stream = package_.OpenManifestStream();
            GetBook()->LoadFromStream(*stream);
            FillContents(tvContent);
            // Node 0 is the book itself, so this expands the top level.
            if (QTreeWidgetItem* root = NodeAt(0))
                root->setExpanded(true);
        }
        const TBook* book = GetBook();
        // Example: Title "A" and Author "B" give "A :: Автор B"; an empty Author leaves the title
        // alone.
        const QString caption =
            book->Author.empty()
                ? QString::fromStdString(book->Title)
                : QString::fromStdString(book->Title + " :: Автор " + book->Author);
        setWindowTitle(caption);
        wbContent->SetNewCaption(caption);
        // The Author used for the caption is replaced afterwards by hidden string 0, and that is
        // what AboutExecute shows.
        GetBook()->Author = package_.ReadHiddenString(0);
        sbPanel->setText(QString::fromStdString(package_.ReadHiddenString(1)));
        // Without a primary screen, outerSize_ stays empty and the window keeps the design size;
        // showEvent then skips its resize.
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen) {
            outerSize_ = WindowSizeForScreen(screen->size());
            resize(outerSize_);
        }
    });
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Only the first show adjusts size and position; later shows, such as after a restore, leave
    // them as they are.
    if (sizeApplied_)
        return;
    sizeApplied_ = true;
    // The outer size includes the frame, known only once the window is mapped.
    QTimer::singleShot(0, this, [this] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!outerSize_.isEmpty()) {
            // Example: an outer size of 1632 by 864 with a frame of 16 by 39 gives a client area
            // of 1616 by 825.
            const QSize frame = frameGeometry().size() - geometry().size();
            resize(outerSize_ - frame);
        }
        if (screen) {
            // Centred on the available geometry after the resize, so the frame size used is the
            // final one.
            QRect r = frameGeometry();
            r.moveCenter(screen->availableGeometry().center());
            move(r.topLeft());
        }
    });
}

// Created lazily, so this never returns null; after FreeBook the next call makes an empty book.
TBook* TfrmMain::GetBook() {
    if (!book_)
        book_ = std::make_unique<TBook>();
    return book_.get();
}

void TfrmMain::FreeBook() { book_.reset(); }

void TfrmMain::closeEvent(QCloseEvent* event) {
    FormClose();
    QMainWindow::closeEvent(event);
}

void TfrmMain::FormClose() {
    // closing_ ends ShowPage's wait loop and stops the queued tree selection from acting.
    closing_ = true;
    CancelSearch();
    search_.reset();
    // The nodes refer to the book's pages: they go first.
    nodes_.clear();
    // Blocked so that clearing the tree fires no currentItemChanged into tvContentChange, which
    // would try to navigate while closing.
    tvContent->blockSignals(true);
    tvContent->clear();
    FreeBook();
}

// ---- contents tree ----------------------------------------------------------------

void TfrmMain::FillContents(QTreeWidget* tree) {
    tree->clear();
    nodes_.clear();
    // The book is passed as the root page, so it becomes node 0.
    AddPageNodes(nullptr, GetBook());
    RedrawTree();
    if (!nodes_.empty())
        tree->setCurrentItem(nodes_.front());
}

// Children are pushed in reverse so that they pop in order, which makes nodes_ pre-order.
// kIndexRole stores this position, and ShowPage passes it to PageAddress as the page number.
// Example: a book with chapter A (holding a1) and chapter B gives book 0, A 1, a1 2, B 3.
void TfrmMain::AddPageNodes(QTreeWidgetItem* parent, TPage* page) {
    // An explicit stack: a deep book must not exhaust the call stack.
    std::vector<std::pair<QTreeWidgetItem*, TPage*>> stack{{parent, page}};
    while (!stack.empty()) {
        auto [p, pg] = stack.back();
        stack.pop_back();
        auto* node = p ? new QTreeWidgetItem(p) : new QTreeWidgetItem(tvContent);
        node->setText(0, QString::fromStdString(pg->Title));
        // The pointer is stored as an integer and stays valid only while book_ lives.
        node->setData(0, kPageRole, QVariant::fromValue(reinterpret_cast<quintptr>(pg)));
        node->setData(0, kIndexRole, static_cast<int>(nodes_.size()));
        node->setData(0, kImageRole, static_cast<int>(kClosedBook));
        nodes_.push_back(node);
        for (int i = pg->Count() - 1; i >= 0; --i)
            stack.emplace_back(node, pg->Pages(i));
    }
}

// Out-of-range indices give nullptr, which Action10, Action11 and the queued selection rely on.
QTreeWidgetItem* TfrmMain::NodeAt(int i) const {
    return i >= 0 && i < NodeCount() ? nodes_[static_cast<std::size_t>(i)] : nullptr;
}

int TfrmMain::AbsoluteIndex(const QTreeWidgetItem* node) const {
    return node ? node->data(0, kIndexRole).toInt() : -1;
}

TPage* TfrmMain::NodePage(const QTreeWidgetItem* node) const {
    return node ? reinterpret_cast<TPage*>(node->data(0, kPageRole).value<quintptr>()) : nullptr;
}

int TfrmMain::NodeImage(const QTreeWidgetItem* node) const {
    return node ? node->data(0, kImageRole).toInt() : -1;
}

// Waits in 100 ms steps, running the event loop, until any earlier load is done before starting
// the next. closing_ ends the wait because the window can be closed from inside that loop.
void TfrmMain::ShowPage(int pageNumber) {
    const QString address = QString::fromStdString(package_.PageAddress(pageNumber));
    while (wbContent->Busy() && !closing_)
        wbContent->WaitForDocument(100);
    if (!closing_)
        wbContent->Navigate(address);
}

void TfrmMain::tvContentChange() {
    QTreeWidgetItem* node = tvContent->currentItem();
    // Under followingView_ the tree is only catching up with a navigation the view already made,
    // so nothing is navigated again.
    if (!node || followingView_)
        return;
    ShowPage(AbsoluteIndex(node));
}

void TfrmMain::tvContentCollapsed(QTreeWidgetItem* node) {
    node->setData(0, kImageRole, static_cast<int>(kClosedBook));
    RedrawTree();
}

void TfrmMain::tvContentExpanded(QTreeWidgetItem* node) {
    node->setData(0, kImageRole, static_cast<int>(kOpenBook));
    RedrawTree();
}

// Leaves get a fixed image: a sheet under a parent, an open book at top level. Nodes with children
// keep what expanding or collapsing set.
void TfrmMain::tvContentGetImageIndex(QTreeWidgetItem* node) {
    if (node->childCount() == 0)
        node->setData(0, kImageRole,
                      static_cast<int>(node->parent() ? kNotepadSheet : kOpenBook));
}

void TfrmMain::tvContentGetSelectedIndex(QTreeWidgetItem* node) {
    // The selected picture is the same as the plain one.
    node->setIcon(0, TreeIcon(NodeImage(node)));
}

// Every node is recomputed on each expand or collapse, which costs one pass over nodes_.
void TfrmMain::RedrawTree() {
    for (QTreeWidgetItem* node : nodes_) {
        tvContentGetImageIndex(node);
        tvContentGetSelectedIndex(node);
    }
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The filter is installed on the whole application in BuildActions, so wheel events are
    // handled only for widgets inside this window.
    if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        // Once the page has the focus, the wheel is the page's own.
        if (!wbContent->HasFocusInside() &&
            FormMouseWheel(static_cast<QWheelEvent*>(event)->globalPosition().toPoint()))
            return true;
        return false;
    }
    if (watched == lbFind->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The item under the pointer as it is now; below the last item there is none.
        const QPoint pos = lbFind->viewport()->mapFromGlobal(QCursor::pos());
        Guarded(this, [&] { lbFindDblClick(lbFind->viewport()->rect().contains(pos) ? pos : QPoint(-1, -1)); });
        return true;
    }
    if (watched == lbFind->viewport() && event->type() == QEvent::ToolTip) {
        // Worked out when asked for: a search need not count what nobody reads.
        const auto* help = static_cast<QHelpEvent*>(event);
        // itemAt gives null away from any item, and the tool tip is then hidden.
        const QString tip = ResultToolTip(lbFind->itemAt(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, lbFind);
        return true;
    }
    // Key presses reach lbFindKeyDown and then go on to the list; they are not consumed.
    if (watched == lbFind && event->type() == QEvent::KeyPress)
        Guarded(this, [&] { lbFindKeyDown(static_cast<QKeyEvent*>(event)); });
    if (watched == tvContent->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* me = static_cast<QMouseEvent*>(event);
        // The press is passed on afterwards, so the tree's own handling still follows.
        tvContentMouseDown(me->buttons(), me->position().toPoint());
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::tvContentMouseDown(Qt::MouseButtons buttons, const QPoint& pos) {
    // Only a press with the right button held selects the node under the pointer, which then
    // navigates through tvContentChange.
    if (!(buttons & Qt::RightButton))
        return;
    if (QTreeWidgetItem* node = tvContent->itemAt(pos))
        tvContent->setCurrentItem(node);
}

void TfrmMain::Action10Execute() {
    // With no current item, AbsoluteIndex gives -1, so next is 0 and the root is selected. Next
    // means the next node in pre-order.
    const int next = AbsoluteIndex(tvContent->currentItem()) + 1;
    if (NodeCount() > 0 && next < NodeCount())
        tvContent->setCurrentItem(NodeAt(next));
}

void TfrmMain::Action11Execute() {
    // With no current item, previous is -2 and nothing happens.
    const int previous = AbsoluteIndex(tvContent->currentItem()) - 1;
    if (NodeCount() > 0 && previous >= 0)
        tvContent->setCurrentItem(NodeAt(previous));
}

void TfrmMain::wbContentBeforeNavigate2(const QString& address, bool byNavigate) {
    // The view reports a navigation only after the call that started it has returned; one
    // that ShowPage started belongs to a node that was selected then, and the reader may
    // have moved on since.
    if (byNavigate)
        return;
    Quietly([&] {
        // An address that names no page number leaves the tree as it is.
        const auto number = PageNumberFromAddress(address.toStdString());
        if (!number)
            return;
        // Selected once the view's own event is over, so that the navigation goes on
        // untouched; the tree then follows it without navigating a second time.
        const int n = *number;
        QMetaObject::invokeMethod(
            this,
            [this, n] {
                Quietly([&] {
                    QTreeWidgetItem* node = NodeAt(n);
                    // These checks run when the queued call runs: by then the node may already be
                    // current or the window may be closing.
                    if (!node || node == tvContent->currentItem() || closing_)
                        return;
                    followingView_ = true;
                    tvContent->setCurrentItem(node);
                    tvContent->scrollToItem(node);
                    followingView_ = false;
                });
            },
            Qt::QueuedConnection);
    });
}

void TfrmMain::wbContentDocumentComplete(const QString& address) {
    // Emitted before the media work starts.
    emit PageLoaded(address);
    Quietly([&] {
        // Waits for the document with no time limit before reading the address.
        wbContent->WaitForDocument(0);
        // Taken now; ApplyMedia does nothing if the view has moved on from this address by the
        // time the players are changed.
        const QString page = wbContent->Address();
        wbContent->CollectMedia([this, page](const QStringList& addresses) {
            Quietly([&] {
                QList<QPair<int, QString>> play;
                QList<int> hide;
                const std::string exe = package_.Path();
                // A player outside the ext folder is passed over: the ones after it still
                // get their files.
                for (int i = 0; i < addresses.size(); ++i) {
                    // Entries that are neither Found nor Missing are left untouched.
                    const MediaTarget t = MapMediaAddress(addresses[i].toStdString(), exe);
                    if (t.kind == MediaTarget::Found)
                        play.append({i, QString::fromStdString(t.file)});
                    else if (t.kind == MediaTarget::Missing)
                        hide.append(i);
                }
                // With nothing to change, the signal is still emitted at once with zero counts.
                if (play.isEmpty() && hide.isEmpty()) {
                    emit MediaRedirected(page, 0, 0);
                    return;
                }
                // The counts are taken here because the lambda below captures only them, not the
                // lists.
                const int played = static_cast<int>(play.size()), hidden = static_cast<int>(hide.size());
                wbContent->ApplyMedia(page, play, hide, [this, page, played, hidden] {
                    emit MediaRedirected(page, played, hidden);
                });
            });
        });
    });
}

} // namespace lectern
