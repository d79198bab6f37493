#include "ResScheme.h"

#include <QBuffer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "ContentAccess.h"

namespace lectern {

namespace {
constexpr char kScheme[] = "res";
} // namespace

void RegisterResScheme() {
    QWebEngineUrlScheme scheme(kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                    QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QByteArray SniffMimeType(std::string_view b) {
    auto starts = [&](std::string_view magic) { return b.substr(0, magic.size()) == magic; };
    if (starts("\x89PNG\r\n\x1a\n"))
        return "image/png";
    if (starts("\xFF\xD8\xFF"))
        return "image/jpeg";
    if (starts("GIF87a") || starts("GIF89a"))
        return "image/gif";
    // Markup: the first non-blank character opens a tag.
    std::size_t i = starts("\xEF\xBB\xBF") ? 3 : 0;
    while (i < b.size() && (b[i] == ' ' || b[i] == '\t' || b[i] == '\r' || b[i] == '\n'))
        ++i;
    if (i < b.size() && b[i] == '<')
        return "text/html";
    if (starts("//") || starts("/*") || b.substr(i, 8) == "function" || b.substr(i, 3) == "var")
        return "application/javascript";
    return "application/octet-stream";
}

QString DisplayAddress(const QUrl& url) {
    if (url.scheme() != kScheme)
        return url.toString();
    QString s = QStringLiteral("res://") + url.host(QUrl::FullyDecoded) +
                url.path(QUrl::FullyDecoded);
    if (url.hasQuery())
        s += '?' + url.query(QUrl::FullyDecoded);
    if (url.hasFragment())
        s += '#' + url.fragment(QUrl::FullyDecoded);
    return s;
}

QUrl AddressToUrl(const std::string& address) {
    const QString a = QString::fromStdString(address);
    if (!a.startsWith(QStringLiteral("res://")))
        return QUrl(a);
    // The path is taken as it is: spaces, '#' or '%' in folder names are part of it.
    QUrl url;
    url.setScheme(kScheme);
    url.setHost(QString());
    url.setPath(a.mid(6), QUrl::DecodedMode);
    return url;
}

ResSchemeHandler::ResSchemeHandler(const Package& package, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), package_(package) {}

void ResSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QString path = job->requestUrl().path(QUrl::FullyDecoded);
    // Root-relative references lose the executable's path, so an entry is found by what
    // follows the last type folder.
    struct Kind {
        QString marker;
        const char* type;
    };
    const Kind kinds[] = {{QStringLiteral("/RT_HTML/"), "RT_HTML"},
                          {QStringLiteral("/RT_RCDATA/"), "RT_RCDATA"}};
    for (const auto& k : kinds) {
        const qsizetype at = path.lastIndexOf(k.marker);
        if (at < 0)
            continue;
        const QString name = path.mid(at + k.marker.size());
        if (name.isEmpty() || name.contains('/'))
            continue;
        const std::string entryName = name.toStdString();
        const ResourceEntry* entry = package_.Resources().Find(k.type, entryName);
        if (!entry)
            break;
        if (std::string_view(k.type) == "RT_HTML" &&
            (path.left(at) != QString::fromStdString(package_.Path()) ||
             entryName != entry->name.text)) {
            // Every page is shown under its canonical address, so that relative references
            // such as ext/… resolve beside the executable.
            job->redirect(AddressToUrl("res://" + package_.Path() + "/RT_HTML/" + entry->name.text));
            return;
        }
        auto* buffer = new QBuffer(job);
        // The package is mapped for the life of the process: no copy is needed.
        buffer->setData(QByteArray::fromRawData(entry->data.data(),
                                                static_cast<qsizetype>(entry->data.size())));
        buffer->open(QIODevice::ReadOnly);
        job->reply(SniffMimeType(entry->data), buffer);
        return;
    }
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

} // namespace lectern
