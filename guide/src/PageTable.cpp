// The guide's five pages: what showing each page changes, as constant data.
#include "guide/PageTable.h"

#include <QtGlobal>

namespace guide {

// Page 1 and 2 start the thumb at the place of the centre balance and of the tune's own rate.
const std::array<Page, kPageCount> kPages = {{
    {false, std::nullopt, QT_TRANSLATE_NOOP("GuidePages", "Basic controls"),
     QT_TRANSLATE_NOOP("GuidePages",
                       "Zumo has fled into a world where eyes are no use. Your only help is the "
                       "Zumo detector: find Zumo by its sound and bust it. The Up arrow steps "
                       "forward, Left and Right turn, and Space shoots."),
     false, std::nullopt, std::nullopt},
    {true, std::nullopt, QT_TRANSLATE_NOOP("GuidePages", "Hear Zumo's side"),
     QT_TRANSLATE_NOOP("GuidePages",
                       "Move the bar on the left to hear how the Zumo detector tells you which "
                       "side Zumo is on."),
     true, 8, 4},
    {std::nullopt, std::nullopt, QT_TRANSLATE_NOOP("GuidePages", "Hear Zumo's distance"),
     QT_TRANSLATE_NOOP("GuidePages",
                       "Move the bar on the left to hear how the Zumo detector sounds at each "
                       "distance. The further right, the nearer Zumo is."),
     true, 7, 2},
    {std::nullopt, true, QT_TRANSLATE_NOOP("GuidePages", "Try the charged shot"),
     QT_TRANSLATE_NOOP("GuidePages",
                       "When Charged Shot is On in the Options menu, you shoot with Ctrl: hold it "
                       "down for two to four seconds, then let go. Try it here. If you hear a "
                       "shout, the shot was fired."),
     false, std::nullopt, std::nullopt},
    {std::nullopt, false, QT_TRANSLATE_NOOP("GuidePages", "The rest"),
     QT_TRANSLATE_NOOP("GuidePages",
                       "The rest is easy. Face Zumo and shoot to win. If Zumo catches you, you "
                       "lose. The X and Y at the bottom of the game window say where Zumo is "
                       "from you. Use them as a hint."),
     std::nullopt, std::nullopt, std::nullopt},
}};

}  // namespace guide
