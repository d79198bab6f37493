#pragma once
// Print preview of a page that the view has printed to PDF: the pages are drawn from the
// PDF at the resolution of the device, so that text stays sharp on paper.

#include <QByteArray>
#include <QString>

class QPrinter;
class QPdfDocument;
class QBuffer;
class QWidget;

namespace lectern {

class PrintPreview {
public:
    PrintPreview(const QByteArray& pdf, QWidget* parent);
    ~PrintPreview();

    int PageCount() const;
    // Shows the preview dialog modally.
    void Exec(const QString& caption);
    // Draws every page on printer: a preview gets a moderate resolution, paper up to
    // 300 dpi; a PDF file gets the vector document itself.
    void Paint(QPrinter* printer);

private:
    QByteArray pdf_;
    QBuffer* buffer_;
    QPdfDocument* document_;
    QWidget* parent_;
};

} // namespace lectern
