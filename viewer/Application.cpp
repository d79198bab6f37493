#include "Application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <unistd.h>

#include "ResScheme.h"

// The icons live in this static library; their registration must be pulled in by hand.
static void InitViewerResources() { Q_INIT_RESOURCE(viewer); }

namespace lectern {

void PrepareProcess() {
    RegisterResScheme();
    // Chromium refuses to start its sandbox as root.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Nothing goes to disk, Qt's own shader cache included.
    QApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
}

void PrepareApplication(QApplication& app) {
    InitViewerResources();
    QApplication::setApplicationName("Lectern");
    QApplication::setApplicationDisplayName("Lectern");
    QApplication::setOrganizationName("Lectern");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* name : {"qtbase_ru", "qtwebengine_ru"}) {
        auto* t = new QTranslator(&app);
        if (t->load(name, dir))
            QApplication::installTranslator(t);
        else
            delete t;
    }
}

} // namespace lectern
