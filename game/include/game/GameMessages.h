// The status texts the rules send, in the player's language, and the words the game adds for
// players of other languages than the one it was made with.
#pragma once

#include <QString>
#include <string>

namespace game {

// The rules' message in the player's language; a text the table does not know stays as it is.
QString GameMessage(const std::string& rulesText);

// A coordinate panel's text ("Y = -2") as the player's voice should hear it. Outside the
// language the game was made with, the minus is the minus sign U+2212: English voices drop an
// ASCII hyphen after "=" and would say "Y equals two" for a cell ahead.
QString CoordinateText(const std::string& rulesText);

// What a shot key refused because a charge is required leaves in the message panel: words in
// English and the other added languages, nothing in the language the game was made with.
QString RefusedShotMessage();

// What the window says before any game: how to start one. Empty in the language the game was
// made with, whose window says nothing then.
QString BeforeGameMessage();

}  // namespace game
