// The status messages the rules send, in the player's language.
#pragma once

#include <QString>
#include <string>

namespace game {

// The rules' message in the player's language; a text the table does not know stays as it is.
QString GameMessage(const std::string& rulesText);

}  // namespace game
