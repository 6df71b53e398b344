// The text of an error in the player's language: the media layer's messages are translated from
// their message and arguments, or recognised from their English text.
#include "desktop/ErrorText.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <optional>
#include <vector>

#include "media/MediaError.h"

namespace desktop {
namespace {

// The context the media layer marks its texts with.
const char* const kMediaContext = "MediaError";

// %1, %2… replaced in one pass, so that an argument holding "%2" stays as it is.
QString Fill(const QString& message, const QStringList& arguments) {
    QString text;
    for (qsizetype i = 0; i < message.size(); ++i) {
        const bool placeholder = message[i] == QLatin1Char('%') && i + 1 < message.size() &&
                                 message[i + 1] >= QLatin1Char('1') &&
                                 message[i + 1] <= QLatin1Char('9');
        const qsizetype index = placeholder ? message[i + 1].unicode() - '1' : 0;
        if (placeholder && index < arguments.size()) {
            text += arguments[index];
            ++i;
        } else {
            text += message[i];
        }
    }
    return text;
}

struct Recognised {
    const char* message;
    std::vector<std::string> arguments;
};

// The first media message whose pattern the whole text matches, with the arguments read back.
std::optional<Recognised> Recognise(const std::string& englishText) {
    const QString text = QString::fromStdString(englishText);
    static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
    for (const char* message : media::messages::kAll) {
        const QString pattern = QString::fromUtf8(message);
        QString expression = QStringLiteral("\\A");
        std::vector<int> order;
        qsizetype from = 0;
        for (const QRegularExpressionMatch& match : placeholder.globalMatch(pattern)) {
            expression +=
                QRegularExpression::escape(pattern.mid(from, match.capturedStart() - from));
            expression += QStringLiteral("(.*)");
            order.push_back(match.captured(1).toInt());
            from = match.capturedEnd();
        }
        expression += QRegularExpression::escape(pattern.mid(from)) + QStringLiteral("\\z");
        const QRegularExpressionMatch found =
            QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption)
                .match(text);
        if (!found.hasMatch()) {
            continue;
        }
        std::vector<std::string> arguments(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            const auto index = static_cast<std::size_t>(order[i] - 1);
            if (index < arguments.size()) {
                arguments[index] = found.captured(static_cast<int>(i) + 1).toStdString();
            }
        }
        return Recognised{message, std::move(arguments)};
    }
    return std::nullopt;
}

QString Translated(const std::string& message, const std::vector<std::string>& arguments) {
    QStringList texts;
    for (const std::string& argument : arguments) {
        // An argument may itself be a media text: the reason a tune is refused, a library's name.
        texts << ErrorText(argument);
    }
    return Fill(QCoreApplication::translate(kMediaContext, message.c_str()), texts);
}

}  // namespace

QString ErrorText(const std::exception& error) {
    if (const auto* mediaError = dynamic_cast<const media::MediaError*>(&error);
        mediaError != nullptr && !mediaError->message().empty()) {
        return Translated(mediaError->message(), mediaError->arguments());
    }
    return ErrorText(std::string(error.what()));
}

QString ErrorText(const std::string& englishText) {
    if (const std::optional<Recognised> recognised = Recognise(englishText)) {
        return Translated(recognised->message, recognised->arguments);
    }
    return QString::fromStdString(englishText);
}

}  // namespace desktop
