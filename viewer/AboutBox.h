#pragma once
// The About box: the program, its version, the maker, and the book's title, author and
// information.

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace lectern {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // The book fields, as the About command fills them before each show.
    void Fill(const QString& title, const QString& author, const QString& authorMail,
              const QString& info);

    // The label behaves as a link: navy, hand cursor, underlined under the pointer, and a
    // click opens its hint.
    bool IsLink(const QLabel* label) const;

    QFrame* Panel1;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Comments;
    QPushButton* OKButton;
    QLabel* lblName;
    QLabel* lblVersion;
    QLabel* lblMaker;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* lblBookName;
    QLabel* lblBookAuthor;
    QLabel* Label1;
    QPlainTextEdit* mmInfo;

    void FormShow();
    void lblMakerClick(QLabel* sender);
    void lblMakerMouseEnter(QLabel* sender);
    void lblMakerMouseLeave(QLabel* sender);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool authorIsLink_ = false;
};

// The maker's web page, a build setting.
QString MakerAddress();

} // namespace lectern
