#pragma once
// Qt must not see an exception leave an event handler. Handlers that may fail run through
// Guarded, which shows the message in a critical message box and lets the program go on.

#include <QString>
#include <functional>

class QWidget;

namespace lectern {

// Shows an error to the user; tests replace it to capture the messages.
using ErrorSink = std::function<void(QWidget* parent, const QString& message)>;
ErrorSink SetErrorSink(ErrorSink sink);
void ShowError(QWidget* parent, const QString& message);

// The search's information boxes ("Электронный учебник", information icon, OK).
using InfoSink = std::function<void(QWidget* parent, const QString& text)>;
InfoSink SetInfoSink(InfoSink sink);
void ShowInformation(QWidget* parent, const QString& text);

// Runs work; an exception is shown with ShowError. Returns whether work completed.
bool Guarded(QWidget* parent, const std::function<void()>& work);

// Runs work and discards any exception without a message: for the handlers that drive the
// HTML view, whose failures mean nothing to the reader.
void Quietly(const std::function<void()>& work);

} // namespace lectern
