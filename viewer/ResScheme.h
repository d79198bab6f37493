#pragma once
// The res: scheme: pages and pictures of the book, served from the mapped package.

#include <QWebEngineUrlSchemeHandler>

namespace lectern {

class Package;

// Must run before the QApplication exists.
void RegisterResScheme();

class ResSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    explicit ResSchemeHandler(const Package& package, QObject* parent = nullptr);
    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    const Package& package_;
};

// The MIME type of an entry, from its content.
QByteArray SniffMimeType(std::string_view bytes);

// An address as the view reports it, with its path decoded: "res:///home/ann/Мои книги/…".
QString DisplayAddress(const QUrl& url);

// The QUrl of a package address such as PageAddress gives it.
QUrl AddressToUrl(const std::string& address);

} // namespace lectern
