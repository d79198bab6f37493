#pragma once
// What every program that shows the viewer's window needs before and after QApplication.

class QApplication;

namespace lectern {

// Before QApplication: the res: scheme and the settings Chromium needs here.
void PrepareProcess();

// After QApplication: the application's names and Qt's own Russian texts.
void PrepareApplication(QApplication& app);

} // namespace lectern
