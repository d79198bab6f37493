#pragma once
// Find in the page: a small non-modal dialog over the HTML view.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lectern {

class HtmlView;

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(HtmlView* view);
    void Open();

    QLineEdit* Text() const { return text_; }
    QCheckBox* MatchCase() const { return matchCase_; }
    QLabel* Count() const { return count_; }
    void FindNext(bool backward);

protected:
    void done(int result) override;

private:
    HtmlView* view_;
    QLineEdit* text_;
    QCheckBox* matchCase_;
    QLabel* count_;
    QPushButton* next_;
    QPushButton* previous_;
};

} // namespace lectern
