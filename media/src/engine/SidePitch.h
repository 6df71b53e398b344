// For one ear: the tune's transposition that tells a balance's side by pitch alone.
#pragma once

namespace media {

// In cents: the pitch ladder's value at each of the balance ladder's values, and a straight
// line between two neighbouring ones, so any balance has a pitch and the game's nine have
// exactly theirs.
int SidePitch(int balance);

}  // namespace media
