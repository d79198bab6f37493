// The program block: one window with the book that this executable carries.

#include <QApplication>

#include "AboutBox.h"
#include "Application.h"
#include "ContentAccess.h"
#include "MainWindow.h"

int main(int argc, char** argv) {
    lectern::PrepareProcess();
    QApplication app(argc, argv);
    lectern::PrepareApplication(app);

    lectern::TfrmMain frmMain(lectern::Package::Self());
    lectern::TAboutBox aboutBox(&frmMain);
    frmMain.SetAboutBox(&aboutBox);
    frmMain.show();
    return app.exec();
}
