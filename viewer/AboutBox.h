#pragma once

#include <QDialog>

namespace lectern {

// The About box: created hidden at start, shown by the About command.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

} // namespace lectern
