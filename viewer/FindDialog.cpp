/*
 * Runs a non-modal find dialog that passes the text, direction and case option to
 * HtmlView::FindText. The asynchronous reply fills the count label with "active из total".
 * Searching starts as the text is typed. Changing the case option clears the marks and searches
 * again. When the dialog closes through done, the view's marks and the count are cleared.
 */
#include "FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "HtmlView.h"

namespace lectern {

// Parenting to the view's top-level window keeps the dialog above that window, not inside the
// view.
FindDialog::FindDialog(HtmlView* view) : QDialog(view->window()), view_(view) {
    setObjectName("FindDialog");
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* grid = new QGridLayout(this);
    auto* label = new QLabel("&Найти:", this);
    text_ = new QLineEdit(this);
    text_->setObjectName("edFindText");
    label->setBuddy(text_);
    matchCase_ = new QCheckBox("С учётом &регистра", this);
    count_ = new QLabel(this);
    count_->setObjectName("lblFindCount");
    count_->setMinimumWidth(80);
    next_ = new QPushButton("Найти &далее", this);
    previous_ = new QPushButton("Найти &ранее", this);
    auto* close = new QPushButton("Закрыть", this);
    next_->setDefault(true);
    grid->addWidget(label, 0, 0);
    grid->addWidget(text_, 0, 1);
    grid->addWidget(next_, 0, 2);
    grid->addWidget(matchCase_, 1, 1);
    grid->addWidget(previous_, 1, 2);
    grid->addWidget(count_, 2, 1);
    grid->addWidget(close, 2, 2);
    connect(next_, &QPushButton::clicked, this, [this] { FindNext(false); });
    connect(previous_, &QPushButton::clicked, this, [this] { FindNext(true); });
    // Reject goes through done, so the Close button clears the marks as well.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(text_, &QLineEdit::textChanged, this, [this] {
        // The count follows the text as it is typed.
        if (text_->text().isEmpty()) {
            view_->ClearFindMarks();
            count_->clear();
        } else {
            // Each edit searches forward with the new text, so the count updates on every
            // keystroke.
            FindNext(false);
        }
    });
    connect(matchCase_, &QCheckBox::toggled, this, [this] {
        // The same text again would only step to the next match: start afresh.
        view_->ClearFindMarks();
        if (!text_->text().isEmpty())
            FindNext(false);
    });
}

void FindDialog::Open() {
    show();
    raise();
    activateWindow();
    text_->setFocus();
    text_->selectAll();
}

void FindDialog::FindNext(bool backward) {
    const QString text = text_->text();
    if (text.isEmpty())
        return;
    // The search reply arrives later. The QPointer drops it if the dialog has been destroyed by
    // then.
    QPointer<FindDialog> self(this);
    view_->FindText(text, backward, matchCase_->isChecked(), [self](int active, int count) {
        // For example, a reply of active 2 and count 5 shows "2 из 5".
        if (self)
            self->count_->setText(QStringLiteral("%1 из %2").arg(active).arg(count));
    });
}

// Accept, reject and Escape all pass through here, so the highlights never outlive the dialog. The
// next search starts with a fresh count.
void FindDialog::done(int result) {
    // The marks go with the dialog.
    view_->ClearFindMarks();
    count_->clear();
    QDialog::done(result);
}

} // namespace lectern
