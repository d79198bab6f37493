// Work on one large page in the view: the print preview and the search marks.
//
//   build/bench/bench_page
//
// A generated page of about 100 KB in a word processor's style, with 500 occurrences of
// the marked word. Each figure is printed beside a floor measured in the same run:
//   print preview (time, memory)  vs  the view printing the page to PDF alone;
//   marking 500 occurrences       vs  a script that only reads the page's text.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <dirent.h>
#include <unistd.h>

#include "Application.h"
#include "CodePage.h"
#include "ContentAccess.h"
#include "ProcessMemory.h"
#include "HtmlView.h"
#include "PrintPreview.h"
#include "ResWriter.h"

using namespace lectern;

namespace {

std::string MakePage() {
    std::string html =
        "<html><head><meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\">"
        "<style>p.MsoNormal{margin:0cm;font-size:12.0pt;font-family:\"Times New Roman\"}"
        "td{border:solid windowtext 1.0pt;padding:0cm 5.4pt}</style></head><body><div class=WordSection1>";
    int word = 0;
    for (int i = 0; i % 50 != 0 || Utf8ToCp1251(html)->size() < 100 * 1024; ++i) {
        std::string p = "<p class=MsoNormal><span style='font-size:12.0pt'>Абзац " + std::to_string(i) +
                        ". Процессор выполняет команды программы одну за другой; ";
        if (word < 500 && i % 2 == 0) {
            p += "<b>Регистр</b> хранит операнд. ";
            ++word;
        }
        p += "Память хранит данные и команды.</span></p>\r\n";
        if (i % 25 == 0)
            p += "<table><tr><td>Ячейка</td><td>Адрес</td></tr><tr><td>1</td><td>0x10</td></tr></table>";
        html += p;
    }
    for (; word < 500; ++word)
        html += "<p class=MsoNormal>регистр</p>";
    for (int i = 0; i < 40; ++i)  // room below the last mark
        html += "<p class=MsoNormal>Конец страницы.</p>";
    html += "</div></body></html>";
    return *Utf8ToCp1251(html);
}


void Wait(const std::function<bool()>& done) {
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareProcess();
    QApplication app(argc, argv);
    PrepareApplication(app);

    const std::string page = MakePage();
    const std::string manifest = "<Book Title=\"Страница\"/>";
    const std::string image = WriteRes({{ResourceId::Text("RT_HTML"), ResourceId::Text("PAGE0"), 0x419, page},
                                        {ResourceId::Text("RT_RCDATA"), ResourceId::Text("MANIFEST"), 0x419, manifest}});
    const auto path = std::filesystem::temp_directory_path() / "lectern-bench-page.res";
    std::ofstream(path, std::ios::binary).write(image.data(), static_cast<std::streamsize>(image.size()));
    const Package package = Package::FromFile(path.string());
    HtmlView::PrepareProfile(package);

    HtmlView view;
    view.resize(1000, 800);
    view.show();
    bool loaded = false;
    QObject::connect(&view, &HtmlView::DocumentComplete, [&] { loaded = true; });
    view.Navigate(QString::fromStdString(package.PageAddress(0)));
    Wait([&] { return loaded; });
    std::printf("page: %zu bytes\n", page.size());

    // Floor: the view prints the page to PDF, nothing more.
    const long floorBefore = TreePssKb(getpid());
    QElapsedTimer t;
    t.start();
    const QByteArray floorPdf = view.PrintToPdf();
    const double floorMs = t.nsecsElapsed() / 1e6;
    const long floorMem = TreePssKb(getpid()) - floorBefore;

    // The preview as the reader gets it: PDF, then every page drawn for the preview.
    const long before = TreePssKb(getpid());
    t.restart();
    const QByteArray pdf = view.PrintToPdf();
    PrintPreview preview(pdf, &view);
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewWidget widget(&printer);
    QObject::connect(&widget, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) { preview.Paint(p); });
    widget.resize(900, 700);
    widget.show();
    widget.updatePreview();
    Wait([&] { return widget.pageCount() > 0; });
    const double previewMs = t.nsecsElapsed() / 1e6;
    const long previewMem = TreePssKb(getpid()) - before;
    std::printf("preview pages: %d\n", widget.pageCount());

    // Marks: 500 occurrences, against a script that only reads the text.
    bool read = false;
    t.restart();
    view.RunScript("document.body.innerText.toLocaleLowerCase('ru').split('регистр').length - 1",
                   [&](const QVariant&) { read = true; });
    Wait([&] { return read; });
    const double readMs = t.nsecsElapsed() / 1e6;
    int marks = -1;
    t.restart();
    view.HighlightMatches("Регистр", [&](int n) { marks = n; });
    Wait([&] { return marks >= 0; });
    const double markMs = t.nsecsElapsed() / 1e6;
    std::printf("marks: %d\n", marks);
    // Until the first mark stands at the top of the view (its layout included).
    bool top = false;
    while (!top) {
        bool answered = false;
        view.RunScript("window.scrollY > 0", [&](const QVariant& v) {
            top = v.toBool();
            answered = true;
        });
        Wait([&] { return answered; });
    }
    const double scrolledMs = t.nsecsElapsed() / 1e6;

    std::printf("\n%-40s %10s %10s %7s %10s\n", "figure", "value", "floor", "ratio", "budget");
    std::printf("%-40s %10.0f %10.0f %7.2f %10s\n", "print preview of the page, ms", previewMs, floorMs,
                previewMs / floorMs, "3000");
    std::printf("%-40s %10.0f %10.0f %7.2f %10s\n", "print preview, more memory, MiB", previewMem / 1024.0,
                floorMem / 1024.0, floorMem > 0 ? double(previewMem) / floorMem : 0.0, "400");
    std::printf("%-40s %10.1f %10.1f %7.2f %10s\n", "marking 500 occurrences, ms", markMs, readMs,
                markMs / readMs, "50");
    std::printf("%-40s %10.1f %10.1f %7.2f %10s\n", "... and the first mark at the top, ms", scrolledMs,
                readMs, scrolledMs / readMs, "");
    return 0;
}
