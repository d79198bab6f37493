// The window's commands: the action table, the menu and tool bars, and their handlers.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>

#include "AboutBox.h"
#include "ErrorGuard.h"
#include "HtmlView.h"
#include "MainWindow.h"
#include "Shortcuts.h"
#include "uBook.h"

namespace lectern {

namespace {

// In BuildActions only the two tool-bar values have an effect: they choose an icon-only or an
// icon-with-caption button. The menus are filled by name, and shortcut-only entries appear
// nowhere.
enum class Place { MainMenu, ToolBarImage, ToolBarImageAndCaption, ShortcutOnly };

struct ActionDef {
    const char* name;
    const char* category;
    const char* caption;
    const char* hint;  // short|long, or one text for both
    int shortcut;      // stored form: key code, +8192 Shift, +16384 Ctrl, +32768 Alt
    const char* image;
    // With a null handler, the action closes the window.
    void (TfrmMain::*handler)();
    Place place;
};

// Every command of the window, in one place.
const ActionDef kActions[] = {
    {"FileExit1", "Книга", "Закрыть", "Закрыть|Закрыть приложение", 0, nullptr, nullptr,
     Place::MainMenu},
    {"Action4", "Вид", "Содержание", "Показать/скрыть содержание", 114, "contents",
     &TfrmMain::HideControlsExecute, Place::ToolBarImage},
    {"Action5", "Вид", "Назад", nullptr, 0, "back", &TfrmMain::PrevExecute,
     Place::ToolBarImageAndCaption},
    {"Action6", "Вид", "Вперед", nullptr, 0, "forward", &TfrmMain::NextExecute,
     Place::ToolBarImage},
    {"Action8", "Вид", "Печать", nullptr, 49232, "print", &TfrmMain::PrintExecute,
     Place::ToolBarImageAndCaption},
    {"Action7", "Вид", "Поиск по странице", nullptr, 16454, "find", &TfrmMain::FindExecute,
     Place::ToolBarImageAndCaption},
    {"Action9", "Помощь", "О программе", nullptr, 0, nullptr, &TfrmMain::AboutExecute,
     Place::MainMenu},
    {"Action11", "Вид", "Предыдущая глава", "Перейти к предыдущей главе", 16456,
     "chapter-previous", &TfrmMain::Action11Execute, Place::ToolBarImage},
    {"Action10", "Вид", "Следующая глава", "Перейти к следующей главе", 16459, "chapter-next",
     &TfrmMain::Action10Execute, Place::ToolBarImage},
    {"ShowContent", nullptr, "Содержание", nullptr, 112, nullptr, &TfrmMain::ShowContentExecute,
     Place::ShortcutOnly},
    {"ShowFind", nullptr, "Поиск", nullptr, 113, nullptr, &TfrmMain::ShowFindExecute,
     Place::ShortcutOnly},
};

// Left to right; nullptr is a separator.
const char* const kToolBar[] = {"Action4", "Action11", "Action10", nullptr, "Action5",
                                "Action6", nullptr,    "Action8",  "Action7"};

} // namespace

// Each kActions entry becomes one QAction parented to the window and kept in actions_, which
// ActionNamed searches by object name. The menus and the tool bar are built from those actions
// afterwards.
void TfrmMain::BuildActions() {
    for (const ActionDef& d : kActions) {
        auto* a = new QAction(QString::fromUtf8(d.caption), this);
        a->setObjectName(d.name);
        if (d.category)
            a->setProperty("category", QString::fromUtf8(d.category));
        if (d.hint) {
            const QString hint = QString::fromUtf8(d.hint);
            // Example: "Закрыть|Закрыть приложение" gives the part before the bar as the tool tip
            // and the part after it as the status tip; with no bar, both get the whole text.
            const qsizetype bar = hint.indexOf('|');
            a->setToolTip(bar < 0 ? hint : hint.left(bar));
            a->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
        }
        if (d.shortcut) {
            // By the stored form, 16454 = 16384 + 70 is Ctrl with key code 70, and 49232 = 32768 +
            // 16384 + 80 is Ctrl+Alt with key code 80.
            a->setShortcut(ShortcutFromStored(d.shortcut));
            a->setShortcutContext(Qt::WindowShortcut);
        }
        if (d.image)
            a->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(d.image)));
        if (d.handler) {
            // The member pointer is copied out of the table entry so that the lambda captures it
            // by value.
            const auto handler = d.handler;
            // A failure that escapes a command is shown and the program goes on.
            connect(a, &QAction::triggered, this, [this, handler] { Guarded(this, [&] { (this->*handler)(); }); });
        } else {
            connect(a, &QAction::triggered, this, &QWidget::close);
        }
        addAction(a);  // shortcuts work wherever the focus is in the window
        actions_.push_back(a);
    }

    QMenu* book = ActionMainMenu->addMenu("Книга");
    book->addAction(ActionNamed("FileExit1"));
    QMenu* help = ActionMainMenu->addMenu("Помощь");
    help->addAction(ActionNamed("Action9"));

    // The button order comes from kToolBar. The place is looked up by name in kActions, and a name
    // with no entry gets an icon-only button.
    for (const char* name : kToolBar) {
        if (!name) {
            ActionToolBar1->addSeparator();
            continue;
        }
        QAction* a = ActionNamed(name);
        ActionToolBar1->addAction(a);
        Place place = Place::ToolBarImage;
        for (const ActionDef& d : kActions)
            if (QString(d.name) == name)
                place = d.place;
        if (auto* b = qobject_cast<QToolButton*>(ActionToolBar1->widgetForAction(a)))
            b->setToolButtonStyle(place == Place::ToolBarImageAndCaption ? Qt::ToolButtonTextBesideIcon
                                                                         : Qt::ToolButtonIconOnly);
    }

    connect(tsControl, &QTabBar::currentChanged, this, [this](int tab) { tsControlChange(tab); });
    connect(wbContent, &HtmlView::FocusEntered, this, [this] { wbContentEnter(); });
    // Application-wide: eventFilter in MainWindow.cpp checks that the target belongs to this
    // window before it acts on wheel events.
    qApp->installEventFilter(this);
}

QAction* TfrmMain::ActionNamed(const QString& name) const {
    for (QAction* a : actions_)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

// Each is toggled from its own visibility. When the panel comes back, focus goes to the find field
// or the tree, whichever tab is showing.
void TfrmMain::HideControlsExecute() {
    spContent->setVisible(!spContent->isVisible());
    controlPanel->setVisible(!controlPanel->isVisible());
    if (controlPanel->isVisible()) {
        if (pnlFind->isVisible())
            edFind->setFocus();
        else if (tvContent->isVisible())
            tvContent->setFocus();
    }
}

void TfrmMain::tsControlChange(int newTab) {
    // Tab 1 shows the find panel and tab 0 the tree; any other index hides both.
    pnlFind->setVisible(newTab == 1);
    tvContent->setVisible(newTab == 0);
    if (pnlFind->isVisible())
        edFind->setFocus();
    else if (tvContent->isVisible())
        tvContent->setFocus();
}

void TfrmMain::ShowContentExecute() {
    // Reopens a hidden panel first so that the tab switch and focus land on visible widgets.
    if (controlPanel->isHidden())
        HideControlsExecute();
    tsControl->setCurrentIndex(0);
    tsControl->setFocus();
    tvContent->setFocus();
}

void TfrmMain::ShowFindExecute() {
    if (controlPanel->isHidden())
        HideControlsExecute();
    tsControl->setCurrentIndex(1);
    tsControl->setFocus();
    edFind->setFocus();
}

void TfrmMain::wbContentEnter() { wbContent->FocusDocument(); }

void TfrmMain::PrevExecute() {
    // GoBack and GoForward do nothing without a history entry in that direction.
    Quietly([this] { wbContent->GoBack(); });
}

void TfrmMain::NextExecute() {
    Quietly([this] { wbContent->GoForward(); });
}

void TfrmMain::FindExecute() {
    Quietly([this] {
        if (wbContent->HasDocument())
            wbContent->ShowFindDialog();
    });
}

// Not wrapped in Quietly: the exception ShowPrintPreview throws reaches the Guarded wrapper that
// BuildActions puts around every handler.
void TfrmMain::PrintExecute() { wbContent->ShowPrintPreview(); }

void TfrmMain::AboutExecute() {
    // Without an about box nothing happens; without a book every field is empty. The Author shown
    // is the one FormCreate set from hidden string 0.
    if (!aboutBox_)
        return;
    if (!HasBook())
        aboutBox_->Fill(QString(), QString(), QString(), QString());
    else
        aboutBox_->Fill(QString::fromStdString(book_->Title), QString::fromStdString(book_->Author),
                        QString::fromStdString(book_->AuthorMail),
                        QString::fromStdString(book_->Info));
    aboutBox_->exec();
}

bool TfrmMain::FormMouseWheel(const QPoint& globalPos) {
    // The window's own child under the pointer: hidden and disabled ones do not count.
    const QPoint p = mapFromGlobal(globalPos);
    QWidget* hit = nullptr;
    // Tested in this order, and the first visible, enabled child containing the point wins.
    for (QWidget* child : {static_cast<QWidget*>(ActionMainMenu), static_cast<QWidget*>(ActionToolBar1),
                           static_cast<QWidget*>(sbBottom), controlPanel, spContent,
                           static_cast<QWidget*>(wbPanel)}) {
        if (!child->isVisible() || !child->isEnabled())
            continue;
        // The child's rectangle in window coordinates, compared with the pointer mapped the same
        // way.
        const QRect r(child->mapTo(this, QPoint(0, 0)), child->size());
        if (r.contains(p)) {
            hit = child;
            break;
        }
    }
    // Over the page, the document takes the focus and the event is consumed.
    if (hit == wbPanel) {
        wbContent->FocusDocument();
        return true;
    }
    // Over the control panel, the tree takes the focus but the event is not consumed, so the tree
    // still scrolls.
    if (hit == controlPanel && tvContent->isVisible() && !tvContent->hasFocus())
        tvContent->setFocus();
    return false;
}

} // namespace lectern
