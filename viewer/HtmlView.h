#pragma once
// The embedded HTML view: the only code that touches Qt WebEngine's widget and page.

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

class QWebEngineView;
class QWebEngineProfile;

namespace lectern {

class Package;
class ViewPage;
class FindDialog;

class HtmlView : public QWidget {
    Q_OBJECT
public:
    // Sets up the shared off-the-record profile (scheme handler, request blocking) once.
    static void PrepareProfile(const Package& package);

    explicit HtmlView(QWidget* parent = nullptr);
    ~HtmlView() override;

    void Navigate(const QString& address);
    // True from a navigation's start until its document is complete.
    bool Busy() const;
    // Runs the event loop until the document is complete, ms have passed (0: no limit),
    // the application quits or the view has no window.
    void WaitForDocument(int ms);
    // One step through the history; nothing happens without an entry that way.
    void GoBack();
    void GoForward();
    bool CanGoBack() const;
    bool CanGoForward() const;
    void FocusDocument();
    bool HasFocusInside() const;

    // The find dialog for the page (non-modal); nothing without a document.
    void ShowFindDialog();
    // Marks every occurrence of text and moves to the next (or previous) one; done gets the
    // active match and the number of matches.
    void FindText(const QString& text, bool backward, bool matchCase,
                  const std::function<void(int active, int count)>& done);
    void ClearFindMarks();
    // The print preview of the current document; nothing without a document. Throws when
    // the page cannot be prepared for printing.
    void ShowPrintPreview();
    // The document as a vector PDF (A4, the page's own layout); empty on failure.
    QByteArray PrintToPdf();
    bool HasDocument() const;
    QString Address() const;

    // The caption of the page's own dialogs (alerts and the like).
    void SetNewCaption(const QString& caption) { newCaption_ = caption; }
    const QString& NewCaption() const { return newCaption_; }

    // Wraps every occurrence of query in a mark and scrolls the first to the top; done gets
    // the number of occurrences (-1 when the page could not be marked).
    void HighlightMatches(const QString& query, const std::function<void(int)>& done = {});

    // The addresses of the page's media players (video, audio, embed, object) in document
    // order, decoded.
    void CollectMedia(const std::function<void(const QStringList& addresses)>& done);
    // Points player i at a local file (play) or shrinks it to 1 by 1, hidden and paused
    // (hide); nothing when the view has moved on from pageAddress meanwhile.
    void ApplyMedia(const QString& pageAddress, const QList<QPair<int, QString>>& play,
                    const QList<int>& hide, const std::function<void()>& done = {});

    // Seams for the document work of other features: run a script in the page.
    void RunScript(const QString& script, const std::function<void(const QVariant&)>& done = {});

    QWebEngineView* Engine() const { return view_; }

signals:
    // Every navigation the page is about to make, with its target address (path decoded).
    // byNavigate: the navigation is one that Navigate started, not the page or the history.
    void BeforeNavigate2(const QString& address, bool byNavigate);
    void DocumentComplete(const QString& address);
    void FocusEntered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ViewPage;
    void OnLoadStarted();
    void OnLoadFinished(bool ok);

    QWebEngineView* view_;
    ViewPage* page_;
    QString newCaption_;
    FindDialog* findDialog_ = nullptr;
    bool pending_ = false;  // a Navigate whose load has not started yet
    bool loading_ = false;
};

} // namespace lectern
