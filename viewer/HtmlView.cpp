/*
 * Wraps a QWebEngineView in a widget that works offline and is driven from the rest of the viewer.
 * ViewPage reports each navigation, sends outside links to the system, and answers script dialogs
 * with message boxes. PopupCatcher takes over new-window requests. The shared default profile is
 * set up once with the res: handler and a request blocker. pending_ and loading_ track a
 * navigation from Navigate until its load ends; Busy and WaitForDocument rely on them. Find,
 * printing and the script helpers are asynchronous and report through callbacks, apart from
 * PrintToPdf and WaitForDocument, which spin a local event loop.
 */
#include "HtmlView.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPageLayout>
#include <QPageSize>
#include <QWebEngineFindTextResult>
#include <stdexcept>
#include <QDesktopServices>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include "FindDialog.h"
#include "PrintPreview.h"
#include "ResScheme.h"

namespace lectern {

namespace {

// These are the schemes handed to the system instead of the view. res: and file: are not among
// them.
bool IsExternal(const QUrl& url) {
    const QString s = url.scheme();
    return s == "http" || s == "https" || s == "mailto" || s == "ftp";
}

// The view works offline: nothing a page asks for reaches the network.
class OfflineInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    // Blocks only network schemes. Requests for res: and other local schemes go through unchanged.
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QString s = info.requestUrl().scheme();
        if (s == "http" || s == "https" || s == "ws" || s == "wss" || s == "ftp")
            info.block(true);
    }
};

// A page that a link asks to open in a new window: its first navigation is handed to the
// system (outside addresses) or to the view itself; no second window opens.
class PopupCatcher : public QWebEnginePage {
public:
    PopupCatcher(QWebEngineProfile* profile, HtmlView* view)
        : QWebEnginePage(profile, view), view_(view) {}

protected:
    // Always refuses, so the popup page never loads anything. Addresses that are neither outside
    // nor res: are dropped. The page deletes itself after its one navigation.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        if (IsExternal(url))
            QDesktopServices::openUrl(url);
        else if (view_ && url.scheme() == "res")
            view_->Navigate(url.toString());
        deleteLater();
        return false;
    }

private:
    // A QPointer, because the view may already be destroyed when the popup's navigation arrives.
    QPointer<HtmlView> view_;
};

} // namespace

class ViewPage : public QWebEnginePage {
public:
    ViewPage(QWebEngineProfile* profile, HtmlView* view) : QWebEnginePage(profile, view), view_(view) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        // The signal fires for every request, including refused outside addresses and subframe
        // loads. Its flag is true only for typed navigations.
        emit view_->BeforeNavigate2(DisplayAddress(url), type == NavigationTypeTyped);
        if (IsExternal(url)) {
            // Outside addresses open in the system's browser; the page stays where it is.
            if (type == NavigationTypeLinkClicked && isMainFrame)
                QDesktopServices::openUrl(url);
            return false;
        }
        return true;
    }

    void javaScriptAlert(const QUrl&, const QString& msg) override {
        // Script dialogs use the view's caption as their title, so they look like the viewer's own
        // boxes.
        QMessageBox::warning(view_, view_->NewCaption(), msg);
    }

    bool javaScriptConfirm(const QUrl&, const QString& msg) override {
        return QMessageBox::question(view_, view_->NewCaption(), msg,
                                     QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    }

    // A page's console messages are the publisher's business, not the reader's.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                  const QString&) override {}

    // Every new window becomes a PopupCatcher, which redirects its first navigation and then
    // disappears.
    QWebEnginePage* createWindow(WebWindowType) override { return new PopupCatcher(profile(), view_); }

private:
    HtmlView* view_;
};

// The static flag means only the first call does anything, so only the first Package's res:
// handler is installed. This call has to come before any view loads a res: address.
void HtmlView::PrepareProfile(const Package& package) {
    static bool done = false;
    if (done)
        return;
    done = true;
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    // Nothing goes to disk: the default profile is off the record; keep the cache in memory.
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setSpellCheckEnabled(false);
    profile->installUrlSchemeHandler("res", new ResSchemeHandler(package, profile));
    profile->setUrlRequestInterceptor(new OfflineInterceptor(profile));
    QWebEngineSettings* s = profile->settings();
    // Lets pages reach file: addresses, which ApplyMedia writes into media elements.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    // Lets media that ApplyMedia assigns start without a click from the reader.
    s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
}

HtmlView::HtmlView(QWidget* parent) : QWidget(parent) {
    view_ = new QWebEngineView(this);
    page_ = new ViewPage(QWebEngineProfile::defaultProfile(), this);
    view_->setPage(page_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    // Focus given to this widget goes to the web view.
    setFocusProxy(view_);
    connect(page_, &QWebEnginePage::loadStarted, this, &HtmlView::OnLoadStarted);
    connect(page_, &QWebEnginePage::loadFinished, this, &HtmlView::OnLoadFinished);
    // An in-page jump (#fragment) reports only the new address, no load.
    connect(page_, &QWebEnginePage::urlChanged, this, [this] {
        if (!loading_)
            pending_ = false;
    });
    // Focus events on the view reach eventFilter, which turns them into FocusEntered.
    view_->installEventFilter(this);
    // The page's own widget appears once it renders; watch it for the focus too.
    connect(page_, &QWebEnginePage::loadFinished, this, [this] {
        // The render widget exists only after the page has rendered, so its filter is installed
        // after each load.
        if (QWidget* proxy = view_->focusProxy())
            proxy->installEventFilter(this);
    });
}

HtmlView::~HtmlView() = default;

// Reports focus reaching the view or its render widget, but not this wrapper itself. The event is
// not consumed.
bool HtmlView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched != this)
        emit FocusEntered();
    return QWidget::eventFilter(watched, event);
}

void HtmlView::Navigate(const QString& address) {
    pending_ = true;
    page_->load(address.startsWith(QStringLiteral("res://")) ? AddressToUrl(address.toStdString())
                                                             : QUrl(address));
}

bool HtmlView::Busy() const { return pending_ || loading_; }

void HtmlView::OnLoadStarted() {
    pending_ = false;
    loading_ = true;
}

// A failed load still ends the busy state, but emits nothing.
void HtmlView::OnLoadFinished(bool ok) {
    pending_ = false;
    loading_ = false;
    if (ok)
        emit DocumentComplete(DisplayAddress(page_->url()));
}

// Spins a local event loop while a navigation is under way, so other handlers can run during the
// wait. It stops on loadFinished, destruction of the view, application quit, or the timeout. An ms
// of zero or less waits with no time limit. For example, ms = 500 returns after about half a
// second at most.
void HtmlView::WaitForDocument(int ms) {
    if (!Busy())
        return;
    QEventLoop loop;
    QPointer<HtmlView> self(this);
    connect(page_, &QWebEnginePage::loadFinished, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    if (ms > 0) {
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(ms);
    }
    // A navigation still waiting for its load to start is not over yet.
    QTimer poll;
    // The poll catches a fragment jump, which clears pending_ through urlChanged without a
    // loadFinished. It also stops the wait once the application starts closing down.
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!self || !self->Busy() || QCoreApplication::closingDown())
            loop.quit();
    });
    poll.start(1);
    loop.exec();
}

bool HtmlView::CanGoBack() const { return page_->history()->canGoBack(); }
bool HtmlView::CanGoForward() const { return page_->history()->canGoForward(); }

void HtmlView::GoBack() {
    if (CanGoBack())
        page_->triggerAction(QWebEnginePage::Back);
}

void HtmlView::GoForward() {
    if (CanGoForward())
        page_->triggerAction(QWebEnginePage::Forward);
}

// The page's URL is empty until the first navigation. Find and print do nothing before that.
bool HtmlView::HasDocument() const { return !page_->url().isEmpty(); }

QString HtmlView::Address() const { return DisplayAddress(page_->url()); }

void HtmlView::FocusDocument() {
    if (!HasDocument())
        return;
    // After a render the render widget takes the focus. Before that, the view itself does.
    if (QWidget* proxy = view_->focusProxy())
        proxy->setFocus(Qt::OtherFocusReason);
    else
        view_->setFocus(Qt::OtherFocusReason);
}

bool HtmlView::HasFocusInside() const {
    const QWidget* f = QApplication::focusWidget();
    return f && (f == view_ || view_->isAncestorOf(f));
}

// The dialog is created once and reused. Its title is the caption set for the book, or the
// window's own title when none is set.
void HtmlView::ShowFindDialog() {
    if (!HasDocument())
        return;
    if (!findDialog_)
        findDialog_ = new FindDialog(this);
    findDialog_->setWindowTitle(newCaption_.isEmpty() ? window()->windowTitle() : newCaption_);
    findDialog_->Open();
}

void HtmlView::FindText(const QString& text, bool backward, bool matchCase,
                        const std::function<void(int, int)>& done) {
    QWebEnginePage::FindFlags flags;
    if (backward)
        flags |= QWebEnginePage::FindBackward;
    if (matchCase)
        flags |= QWebEnginePage::FindCaseSensitively;
    QPointer<HtmlView> self(this);
    // The result arrives later. It is dropped if the view has been destroyed or no callback was
    // given.
    page_->findText(text, flags, [self, done](const QWebEngineFindTextResult& r) {
        if (self && done)
            done(r.activeMatch(), r.numberOfMatches());
    });
}

// Searching for an empty string removes the current highlights.
void HtmlView::ClearFindMarks() { page_->findText(QString()); }

// Blocks in a local loop until the PDF callback runs. The done flag covers a callback that runs
// before exec, which would otherwise wait with nothing left to quit it. Pages are A4 portrait with
// 15 mm margins.
QByteArray HtmlView::PrintToPdf() {
    QByteArray pdf;
    bool done = false;
    QEventLoop loop;
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                             QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    page_->printToPdf(
        [&](const QByteArray& data) {
            pdf = data;
            done = true;
            loop.quit();
        },
        layout);
    if (!done)
        loop.exec();
    return pdf;
}

void HtmlView::ShowPrintPreview() {
    if (!HasDocument())
        return;
    const QByteArray pdf = PrintToPdf();
    if (pdf.isEmpty())
        throw std::runtime_error("Не удалось подготовить страницу к печати.");
    PrintPreview preview(pdf, this);
    preview.Exec(newCaption_);
}

void HtmlView::HighlightMatches(const QString& query, const std::function<void(int)>& done) {
    // The resource is read once per process. Its text must evaluate to a function, because the
    // call below appends an argument list to it.
    static const QString script = [] {
        QFile f(":/js/highlight.js");
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }();
    // The query goes in as a JSON string: it can never become code or markup.
    const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{query}).toJson(QJsonDocument::Compact));
    // Taking the query out of a one-element JSON array and cutting the brackets leaves a quoted
    // JSON string. For example, ab"c becomes ["ab\"c"], and then "ab\"c".
    const QString call = script + "(" + literal.mid(1, literal.size() - 2) + ")";
    page_->runJavaScript(call, [done](const QVariant& result) {
        if (done)
            done(result.isValid() ? result.toInt() : -1);
    });
}

// Lists media addresses in document order. OBJECT elements use data, and the others use src, with
// '' when it is missing. A list index is the same index ApplyMedia uses to find the element.
void HtmlView::CollectMedia(const std::function<void(const QStringList&)>& done) {
    static const QString script = QStringLiteral(
        "Array.prototype.map.call(document.querySelectorAll('video,audio,embed,object'),"
        " function (e) { return (e.tagName === 'OBJECT' ? e.data : e.src) || ''; })");
    page_->runJavaScript(script, [done](const QVariant& v) {
        QStringList addresses;
        for (const QVariant& a : v.toList())
            addresses << DisplayAddress(QUrl(a.toString()));
        done(addresses);
    });
}

void HtmlView::ApplyMedia(const QString& pageAddress, const QList<QPair<int, QString>>& play,
                          const QList<int>& hide, const std::function<void()>& done) {
    // Results meant for another page are ignored, but done is still called, so the caller's
    // sequence goes on.
    if (DisplayAddress(page_->url()) != pageAddress) {
        if (done)
            done();
        return;
    }
    QJsonArray plays, hides;
    for (const auto& [index, file] : play)
        plays.append(QJsonArray{index, QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
    for (int index : hide)
        hides.append(index);
    // OBJECT and EMBED elements are cloned with the new address and swapped in, while video and
    // audio get a new src and load(). Hidden elements are paused and shrunk to 1 px but stay in
    // the document.
    const QString script = QStringLiteral(
        "(function (plays, hides) {"
        " var items = document.querySelectorAll('video,audio,embed,object');"
        " plays.forEach(function (p) { var e = items[p[0]]; if (!e) return;"
        "  if (e.tagName === 'OBJECT' || e.tagName === 'EMBED') {"
        "   var copy = e.cloneNode(true); copy[e.tagName === 'OBJECT' ? 'data' : 'src'] = p[1];"
        "   e.parentNode.replaceChild(copy, e);"
        "  } else { e.src = p[1]; e.load(); } });"
        " hides.forEach(function (i) { var e = items[i]; if (!e) return;"
        "  if (e.pause) e.pause(); e.width = 1; e.height = 1;"
        "  e.style.width = '1px'; e.style.height = '1px'; e.style.visibility = 'hidden'; });"
        "})(%1, %2)")
                               .arg(QString::fromUtf8(QJsonDocument(plays).toJson(QJsonDocument::Compact)),
                                    QString::fromUtf8(QJsonDocument(hides).toJson(QJsonDocument::Compact)));
    page_->runJavaScript(script, [done](const QVariant&) {
        if (done)
            done();
    });
}

// The overload without a callback is chosen when done is empty.
void HtmlView::RunScript(const QString& script, const std::function<void(const QVariant&)>& done) {
    if (done)
        page_->runJavaScript(script, done);
    else
        page_->runJavaScript(script);
}

} // namespace lectern
