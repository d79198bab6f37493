/*
 * Builds a fixed-size About dialog and shows the program, its version, the maker, and the book's
 * title, author and notes, with widgets placed at absolute positions on a sunken panel. The About
 * command is expected to call Fill before the dialog is shown. showEvent then calls FormShow,
 * which sets the program texts and decides from the author's hint whether the author label acts as
 * a link. The dialog filters events on the maker and author labels. IsLink decides which of them
 * react: they underline under the pointer, and a release opens the label's hint as an address.
 */
#include "AboutBox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "ContentAccess.h"

#ifndef LECTERN_MAKER_URL
#define LECTERN_MAKER_URL ""
#endif

namespace lectern {

namespace {

const QColor kNavy(0, 0, 128);

// Creates a label at a fixed point and sizes it to its starting text. Labels created with an empty
// text are sized again in FormShow once their text is known.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->move(x, y);
    l->adjustSize();
    return l;
}

// Works on a copy of the label's palette and changes only WindowText, so every other colour role
// of the label stays as it was.
void SetColour(QLabel* label, const QColor& colour) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

} // namespace

// The tooltip of lblMaker takes this value, and lblMakerClick opens the label's tooltip as a URL.
// This makes the build setting the address the maker link leads to.
QString MakerAddress() { return QStringLiteral(LECTERN_MAKER_URL); }

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBox");
    setWindowTitle("О программе");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The size is fixed because every child below is placed with absolute coordinates, and no
    // layout would move them if the dialog were resized.
    setFixedSize(354, 307);
    setBackgroundRole(QPalette::Button);
    QFont f = QApplication::font();
    f.setPointSize(8);
    setFont(f);

    Panel1 = new QFrame(this);
    Panel1->setObjectName("Panel1");
    Panel1->setGeometry(8, 8, 338, 260);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(2);

    ProductName = MakeLabel(Panel1, "ProductName", "Программа:", 5, 10);
    Version = MakeLabel(Panel1, "Version", "Версия:", 5, 33);
    Comments = MakeLabel(Panel1, "Comments", "Разработчик:", 5, 56);
    Comments->setWordWrap(true);

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    OKButton->setGeometry(271, 274, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    lblName = MakeLabel(Panel1, "lblName", QString(), 84, 10);
    SetColour(lblName, Qt::black);
    lblVersion = MakeLabel(Panel1, "lblVersion", QString(), 84, 33);
    lblMaker = MakeLabel(Panel1, "lblMaker", "ЗОРЕНЬ", 84, 56);
    lblMaker->setWordWrap(true);
    // The tooltip is also the link target, because lblMakerClick opens sender->toolTip().
    lblMaker->setToolTip(MakerAddress());
    SetColour(lblMaker, kNavy);
    lblMaker->setCursor(Qt::PointingHandCursor);
    // eventFilter receives this label's Enter, Leave and release events and turns them into the
    // link behaviour.
    lblMaker->installEventFilter(this);

    Label4 = MakeLabel(Panel1, "Label4", "Авторы книги:", 5, 143);
    Label5 = MakeLabel(Panel1, "Label5", "Книга:", 5, 107);
    lblBookName = new QLabel(Panel1);
    lblBookName->setObjectName("lblBookName");
    lblBookName->setGeometry(84, 107, 245, 26);
    lblBookName->setWordWrap(true);
    lblBookName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblBookAuthor = new QLabel(Panel1);
    lblBookAuthor->setObjectName("lblBookAuthor");
    lblBookAuthor->setGeometry(84, 143, 245, 13);
    lblBookAuthor->setWordWrap(true);
    lblBookAuthor->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The filter is installed whether or not there is an address. IsLink lets the author label
    // react only while authorIsLink_ is set, which FormShow updates on each show.
    lblBookAuthor->installEventFilter(this);
    Label1 = MakeLabel(Panel1, "Label1", "Дополнительная информация:", 5, 174);

    mmInfo = new QPlainTextEdit(Panel1);
    mmInfo->setObjectName("mmInfo");
    mmInfo->setGeometry(5, 195, 327, 57);
    mmInfo->setReadOnly(true);
    mmInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmInfo->setFrameShape(QFrame::NoFrame);
    mmInfo->setFocusPolicy(Qt::ClickFocus);
    mmInfo->setBackgroundRole(QPalette::Midlight);
    // Base is set to the Midlight colour so the read-only text area matches its Midlight
    // background role and looks like part of the panel.
    QPalette mp = mmInfo->palette();
    mp.setColor(QPalette::Base, mp.color(QPalette::Midlight));
    mmInfo->setPalette(mp);
}

void TAboutBox::Fill(const QString& title, const QString& author, const QString& authorMail,
                     const QString& info) {
    lblBookName->setText(title);
    lblBookAuthor->setText(author);
    lblBookAuthor->setToolTip(authorMail.isEmpty() ? QString() : "mailto:" + authorMail);
    mmInfo->setPlainText(info);
}

// FormShow runs before the base showEvent, so the texts are in place when the dialog appears. The
// frame is then centred on the available area of the dialog's screen, or on the primary screen
// when the dialog has none.
void TAboutBox::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

void TAboutBox::FormShow() {
    lblName->setText("Lectern");
    lblName->adjustSize();
    lblMaker->setText("ЗОРЕНЬ");
    lblMaker->adjustSize();
    // The version text is read from the running executable's path. adjustSize then widens the
    // label to fit it.
    lblVersion->setText(QString::fromStdString(GetVersionLabel(ExecutablePath())));
    lblVersion->adjustSize();
    // The link state comes from the tooltip that Fill set, so Fill has to run before the dialog is
    // shown. The result is kept for IsLink, which eventFilter asks on every event.
    authorIsLink_ = !lblBookAuthor->toolTip().isEmpty();
    if (authorIsLink_) {
        SetColour(lblBookAuthor, kNavy);
        lblBookAuthor->setCursor(Qt::PointingHandCursor);
    } else {
        // Returns the author label to the dialog's normal text colour and cursor.
        SetColour(lblBookAuthor, palette().color(QPalette::WindowText));
        lblBookAuthor->unsetCursor();
        // Removes any underline left over from an earlier show, in case the pointer was over the
        // label when it was still a link. Once IsLink is false, no Leave event would clear it.
        lblMakerMouseLeave(lblBookAuthor);
    }
}

// Only these two labels can count as links, and the author label counts only while authorIsLink_
// is set.
bool TAboutBox::IsLink(const QLabel* label) const {
    return label == lblMaker || (label == lblBookAuthor && authorIsLink_);
}

// The link actions run as a side effect. The event always goes on to the base filter, so the
// labels still receive it.
bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (label && IsLink(label)) {
        switch (event->type()) {
        case QEvent::Enter: lblMakerMouseEnter(label); break;
        case QEvent::Leave: lblMakerMouseLeave(label); break;
        // Any mouse button release over a link label opens its address.
        case QEvent::MouseButtonRelease: lblMakerClick(label); break;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::lblMakerClick(QLabel* sender) {
    // Nothing is reported when no handler opens the address.
    QDesktopServices::openUrl(QUrl(sender->toolTip()));
}

void TAboutBox::lblMakerMouseEnter(QLabel* sender) {
    QFont f = sender->font();
    f.setUnderline(true);
    sender->setFont(f);
}

void TAboutBox::lblMakerMouseLeave(QLabel* sender) {
    QFont f = sender->font();
    f.setUnderline(false);
    sender->setFont(f);
}

} // namespace lectern
