#pragma once
// The class library's exception family. Handlers may raise these (or any std::exception);
// the application object's guard catches them at the event-loop boundary and shows them.
#include <QString>
#include <stdexcept>

namespace velmora::ui {

class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& Message() const { return message_; }

private:
    QString message_;
};

// A file that could not be opened for reading or writing.
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// A picture file whose contents cannot be decoded.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

}  // namespace velmora::ui
