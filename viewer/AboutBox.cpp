#include "AboutBox.h"

namespace lectern {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBox");
    setWindowTitle("О программе");
}

} // namespace lectern
