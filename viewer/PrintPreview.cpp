/*
 * Holds a printed page's PDF bytes in a QPdfDocument that reads them through a buffer over its own
 * copy, and shows them in a Qt print preview dialog. The constructor throws when the PDF does not
 * load or has no pages, so later calls can rely on a ready document. Exec sets up a full-page A4
 * printer and has the dialog call Paint whenever it needs pages. Paint either writes the original
 * bytes to a chosen PDF file or draws every page as an image.
 */
#include "PrintPreview.h"

#include <QBuffer>
#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <stdexcept>

#include "ErrorGuard.h"

namespace lectern {

namespace {
// The preview shows a page about as wide as the screen: this is sharp enough there and
// keeps a long page quick to preview. Paper gets its own resolution.
constexpr int kPreviewDpi = 110;
constexpr int kPaperDpi = 300;
} // namespace

PrintPreview::PrintPreview(const QByteArray& pdf, QWidget* parent)
    : pdf_(pdf), buffer_(new QBuffer(&pdf_)), document_(new QPdfDocument()), parent_(parent) {
    buffer_->open(QIODevice::ReadOnly);
    document_->load(buffer_);
    if (document_->status() != QPdfDocument::Status::Ready || document_->pageCount() <= 0)
        throw std::runtime_error("Не удалось подготовить страницу к печати.");
}

// The document goes first, while the buffer it reads from still exists.
PrintPreview::~PrintPreview() {
    delete document_;
    delete buffer_;
}

int PrintPreview::PageCount() const { return document_->pageCount(); }

void PrintPreview::Exec(const QString& caption) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(caption);
    QPrintPreviewDialog dialog(&printer, parent_);
    dialog.setObjectName("PrintPreviewDialog");
    dialog.setWindowTitle("Предварительный просмотр");
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter* p) { Guarded(parent_, [&] { Paint(p); }); });
    // The dialog takes 90% of the window's size, or 900×700 without a parent.
    dialog.resize(parent_ ? parent_->window()->size() * 0.9 : QSize(900, 700));
    dialog.exec();
}

void PrintPreview::Paint(QPrinter* printer) {
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        QFile file(printer->outputFileName());
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf_) != pdf_.size())
            throw std::runtime_error("Не удалось записать файл " +
                                     printer->outputFileName().toStdString());
        return;
    }
    printer->setFullPage(true);
    QPainter painter;
    if (!painter.begin(printer))
        return;
    // The preview dialog paints into a picture engine. An A4 page of 595×842 points gives 909×1286
    // pixels at 110 dpi, and 2479×3508 at 300 dpi.
    const bool preview = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Picture;
    // A 600 dpi printer is still drawn at 300 dpi.
    const int dpi = preview ? kPreviewDpi : std::min(printer->resolution(), kPaperDpi);
    const QRectF paper = printer->paperRect(QPrinter::DevicePixel);
    for (int i = 0; i < document_->pageCount(); ++i) {
        if (i > 0)
            printer->newPage();
        const QSizeF points = document_->pagePointSize(i);
        const QSize pixels(qRound(points.width() / 72.0 * dpi), qRound(points.height() / 72.0 * dpi));
        const QImage image = document_->render(i, pixels);
        // Fit the page to the paper, keeping its proportions.
        const QSizeF fitted = QSizeF(pixels).scaled(paper.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(paper.topLeft(), fitted), image);
    }
    painter.end();
}

} // namespace lectern
