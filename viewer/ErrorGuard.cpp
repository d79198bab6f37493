/*
 * Keeps two replaceable output functions, one for errors and one for information. Each starts as a
 * message box and is held in a function-local static. The setters swap in a new function and
 * return the previous one, so a caller can put it back. Guarded and Quietly run work and catch
 * exceptions so none escapes: Guarded reports them through the error sink, and Quietly drops them.
 */
#include "ErrorGuard.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

namespace lectern {

namespace {
ErrorSink& Sink() {
    static ErrorSink sink = [](QWidget* parent, const QString& message) {
        QMessageBox::critical(parent, QApplication::applicationDisplayName(), message);
    };
    return sink;
}
InfoSink& Info() {
    static InfoSink sink = [](QWidget* parent, const QString& text) {
        QMessageBox::information(parent, QStringLiteral("Электронный учебник"), text);
    };
    return sink;
}
} // namespace

InfoSink SetInfoSink(InfoSink sink) {
    // The old sink is moved out before the new one is assigned, so the caller gets back the
    // previous function. Passing that function back to the setter restores it.
    InfoSink old = std::move(Info());
    Info() = std::move(sink);
    return old;
}

void ShowInformation(QWidget* parent, const QString& text) { Info()(parent, text); }

ErrorSink SetErrorSink(ErrorSink sink) {
    ErrorSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

void ShowError(QWidget* parent, const QString& message) { Sink()(parent, message); }

// The text of a std::exception is read as UTF-8. Any other thrown type gets a fixed message. Both
// cases return false.
bool Guarded(QWidget* parent, const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        ShowError(parent, QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(parent, QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}

void Quietly(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
    }
}

} // namespace lectern
