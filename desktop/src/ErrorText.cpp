// The text of an error in the player's language: the media layer's messages are translated from
// their message and arguments, each argument that is a message of its own translated too.
#include "desktop/ErrorText.h"

#include <QCoreApplication>
#include <QStringList>

#include "media/MediaError.h"

namespace desktop {
namespace {

// Qt's arg fills every placeholder in one pass, each by its number, so an argument holding "%2"
// stays as it is and a translation may put the arguments in another order. No message has more
// than four.
QString Filled(const QString& message, const QStringList& arguments) {
    switch (arguments.size()) {
        case 0:
            return message;
        case 1:
            return message.arg(arguments[0]);
        case 2:
            return message.arg(arguments[0], arguments[1]);
        case 3:
            return message.arg(arguments[0], arguments[1], arguments[2]);
        default:
            return message.arg(arguments[0], arguments[1], arguments[2], arguments[3]);
    }
}

QString Translated(const media::MediaMessage& message) {
    if (message.message() == nullptr) {
        return QString::fromStdString(message.text());
    }
    QStringList arguments;
    for (const media::MediaMessage& argument : message.arguments()) {
        arguments << Translated(argument);
    }
    return Filled(QCoreApplication::translate(media::kMediaTextContext, message.message()),
                  arguments);
}

}  // namespace

QString ErrorText(const std::exception& error) {
    if (const auto* mediaError = dynamic_cast<const media::MediaError*>(&error)) {
        return Translated(mediaError->message());
    }
    return QString::fromStdString(error.what());
}

QString ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return ErrorText(thrown);
    } catch (...) {
        return QCoreApplication::translate("ErrorBox", "Unknown error");
    }
}

}  // namespace desktop
