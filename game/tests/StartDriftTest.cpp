// Checks that the start command sets the drift from the movement option, whatever the timer held.
#include <QTest>

#include "GameWindowFixture.h"

namespace game::testing {
namespace {

struct StartDriftCase {
    const char* what;
    const char* savedMovement;  // EMOVE line of the settings file, or nullptr for none
    const char* chosenItem;     // movement chosen in the menu before the first game, or nullptr
    Qt::Key ending;             // the key that ends the first game, or 0 for no first game
    int interval;
};

// F5 after a win or a loss (which stop the drift), or as the first start with a saved movement
// (the timer is still at 0 then), starts the drift timer afresh at the option's interval.
TEST_F(GameWindowTest, StartCommandSetsTheDriftFromTheMovementOption) {
    const StartDriftCase cases[] = {
        {"after a win, a little", nullptr, "K7", Qt::Key_Space, 2000},
        {"after a loss, closing in", nullptr, "K8", Qt::Key_Up, 1000},
        {"first start, closing in saved", "EMOVE=3", nullptr, Qt::Key(0), 1000},
        {"first start, a little saved", "EMOVE=2", nullptr, Qt::Key(0), 2000},
    };
    for (const StartDriftCase& c : cases) {
        SCOPED_TRACE(c.what);
        UseFreshConfigFolder(QString::fromUtf8(c.what));
        if (c.savedMovement != nullptr) {
            WriteSettingsFile(QByteArray("[Option]\n") + c.savedMovement + "\n");
        }
        CreateForm();
        ShowAndActivate();
        if (c.chosenItem != nullptr) {
            Item(c.chosenItem)->trigger();
        }
        if (c.ending != 0) {
            QTest::keyClick(form.get(), Qt::Key_F5);
            form->grid().setPosition({4, 3});
            QTest::keyClick(form.get(), c.ending);
        }
        ASSERT_FALSE(form->Timer1().isActive());

        QTest::keyClick(form.get(), Qt::Key_F5);

        EXPECT_TRUE(form->Timer1().isActive());
        EXPECT_EQ(form->Timer1().interval(), c.interval);
        // A new period from the start: the first drift comes a whole interval later.
        EXPECT_GT(form->Timer1().remainingTime(), c.interval - 100);
        form.reset();
    }
}

}  // namespace
}  // namespace game::testing
