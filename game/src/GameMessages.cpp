// The status messages the rules send, in the player's language.
#include "game/GameMessages.h"

#include <QCoreApplication>
#include <array>
#include <utility>

namespace game {
namespace {

// The rules speak the texts the game was made with; each is shown as its English source, which
// the Japanese catalogue turns back into the rules' own text.
constexpr std::array<std::pair<const char*, const char*>, 3> kMessages = {{
    {"死ねズモ", QT_TRANSLATE_NOOP("GameMessage", "Take that, Zumo!")},
    {"Congratulations! Please try again.",
     QT_TRANSLATE_NOOP("GameMessage", "You win! Press F5 to play again.")},
    {"You Lose. Please try again.",
     QT_TRANSLATE_NOOP("GameMessage", "You lose! Press F5 to play again.")},
}};

}  // namespace

QString GameMessage(const std::string& rulesText) {
    for (const auto& [rules, source] : kMessages) {
        if (rulesText == rules) {
            return QCoreApplication::translate("GameMessage", source);
        }
    }
    return QString::fromStdString(rulesText);
}

}  // namespace game
