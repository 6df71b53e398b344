// The guide's five pages: what showing each page changes, as constant data.
#include "guide/PageTable.h"

#include <QtGlobal>

namespace guide {

// Page 1 and 2 start the thumb at the place of the centre balance and of the tune's own rate.
// The English pages teach a player who cannot see: each control by its name and the key that
// reaches it, never by where it sits on the screen.
const std::array<Page, kPageCount> kPages = {{
    {false, std::nullopt, QT_TRANSLATE_NOOP("GuidePages", "Keys and the detector"),
     QT_TRANSLATE_NOOP("GuidePages",
                       "Zumo hides on a grid around you, unseen. The tune is your Zumo detector. "
                       "Press F5 to start a game, and again after a win or a loss. The Left and "
                       "Right arrows turn you a quarter turn. Up steps one cell forward; the grid "
                       "wraps, so a Zumo behind you comes round again in front. Space shoots. Tab "
                       "moves to the Next and Back buttons; Space presses them."),
     false, std::nullopt, std::nullopt},
    {true, std::nullopt, QT_TRANSLATE_NOOP("GuidePages", "Hear Zumo's side"),
     QT_TRANSLATE_NOOP("GuidePages",
                       "The tune moves toward the ear on Zumo's side: louder in your left ear "
                       "means Zumo is to your left. A centred tune means Zumo is straight ahead or "
                       "straight behind. Press Tab to reach the side slider; the Left and Right "
                       "arrows move Zumo."),
     true, 8, 4,
     QT_TRANSLATE_NOOP("GuidePages",
                       "One ear or one speaker? In the game choose Options, Listening, One Ear."),
     QT_TRANSLATE_NOOP("GuidePages",
                       "One Ear is on, so instead both ears hear the same: a lower pitch is left, "
                       "a higher pitch right, the tune's own pitch ahead or behind.")},
    {std::nullopt, std::nullopt, QT_TRANSLATE_NOOP("GuidePages", "Hear Zumo's distance"),
     QT_TRANSLATE_NOOP("GuidePages",
                       "The nearer Zumo is, the faster the tune plays. It is fastest when Zumo is "
                       "one step away. Press Tab to reach the distance slider. The Right arrow "
                       "brings Zumo nearer, the Left arrow takes it further away."),
     true, 7, 2},
    {std::nullopt, true, QT_TRANSLATE_NOOP("GuidePages", "Try the charged shot"),
     QT_TRANSLATE_NOOP("GuidePages",
                       "With Charged Shot on in the Options menu, Space does not shoot: hold Ctrl "
                       "for more than two seconds and less than four, then let go. Try it here "
                       "now. If the shot worked, you hear a shout and the title says Take that, "
                       "Zumo. If not, it says No shot."),
     false, std::nullopt, std::nullopt},
    {std::nullopt, false, QT_TRANSLATE_NOOP("GuidePages", "Win, lose, coordinates"),
     QT_TRANSLATE_NOOP("GuidePages",
                       "A shot wins only when Zumo is on the cell straight ahead. You lose if you "
                       "step onto Zumo or Zumo reaches you. With Show Coordinates on, the status "
                       "bar gives X and Y: a minus X is to your left, a minus Y ahead; with no "
                       "minus, right and behind; 0 is in line with you. Orca reads the status "
                       "bar with Insert and keypad Enter twice. This is the last page."),
     std::nullopt, std::nullopt, std::nullopt},
}};

}  // namespace guide
