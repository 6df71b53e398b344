// The status texts the rules send, in the player's language, and the words the game adds for
// players of other languages than the one it was made with.
#include "game/GameMessages.h"

#include <QCoreApplication>
#include <array>
#include <utility>

#include "desktop/Language.h"

namespace game {
namespace {

// The rules speak the texts the game was made with; each is shown as its English source, which
// the Japanese catalogue turns back into the rules' own text. Each English text says which
// outcome it was: a miss and a win start with the same shout, so the words must tell them apart.
constexpr std::array<std::pair<const char*, const char*>, 3> kMessages = {{
    {"死ねズモ", QT_TRANSLATE_NOOP("GameMessage", "Miss: Zumo is not straight ahead.")},
    {"Congratulations! Please try again.",
     QT_TRANSLATE_NOOP("GameMessage", "Hit: you win! F5 plays again.")},
    {"You Lose. Please try again.",
     QT_TRANSLATE_NOOP("GameMessage", "Caught: you lose! F5 plays again.")},
}};

const char* const kRefusedShot =
    QT_TRANSLATE_NOOP("GameMessage", "No shot: hold Ctrl 2 to 4 seconds.");
const char* const kBeforeGame = QT_TRANSLATE_NOOP("GameMessage", "Press F5 to start a game.");

const QChar kMinusSign(0x2212);

}  // namespace

QString GameMessage(const std::string& rulesText) {
    for (const auto& [rules, source] : kMessages) {
        if (rulesText == rules) {
            return QCoreApplication::translate("GameMessage", source);
        }
    }
    return QString::fromStdString(rulesText);
}

QString CoordinateText(const std::string& rulesText) {
    QString text = QString::fromStdString(rulesText);
    if (desktop::SpeaksMadeWithLanguage()) {
        return text;
    }
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('-') && text[i + 1].isDigit()) {
            text[i] = kMinusSign;
        }
    }
    return text;
}

QString RefusedShotMessage() {
    return desktop::SpeaksMadeWithLanguage()
               ? QString()
               : QCoreApplication::translate("GameMessage", kRefusedShot);
}

QString BeforeGameMessage() {
    return desktop::SpeaksMadeWithLanguage()
               ? QString()
               : QCoreApplication::translate("GameMessage", kBeforeGame);
}

}  // namespace game
