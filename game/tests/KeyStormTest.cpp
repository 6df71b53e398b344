// Floods the game window with random keys and drift ticks, and plays ten minutes of fast games:
// nothing throws, the target never leaves the grid, and memory stays flat.
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTest>
#include <fstream>

#include "GameWindowFixture.h"

namespace game::testing {
namespace {

// Resident memory of this process in bytes, from /proc/self/statm.
long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Under AddressSanitizer freed memory sits in quarantine, so resident memory says nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryIsMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMemoryIsMeasurable = false;
#else
constexpr bool kMemoryIsMeasurable = true;
#endif
#else
constexpr bool kMemoryIsMeasurable = true;
#endif

bool OnTheGrid(const rules::Position& position) {
    return position.TargetX >= 0 && position.TargetX <= 8 && position.TargetY >= 0 &&
           position.TargetY <= 8;
}

class KeyStormTest : public GameWindowTest {
protected:
    // Keys the game knows, and any code at all.
    int RandomKey() {
        static const int known[] = {Qt::Key_Left,  Qt::Key_Right,   Qt::Key_Up,     Qt::Key_Down,
                                    Qt::Key_Space, Qt::Key_4,       Qt::Key_5,      Qt::Key_6,
                                    Qt::Key_8,     Qt::Key_Control, Qt::Key_Shift,  Qt::Key_Alt,
                                    Qt::Key_F5,    Qt::Key_F10,     Qt::Key_Escape, Qt::Key_Return};
        if (generator.bounded(4) == 0) {
            return int(generator.generate());
        }
        return known[generator.bounded(int(std::size(known)))];
    }

    Qt::KeyboardModifiers RandomModifiers() {
        Qt::KeyboardModifiers modifiers;
        for (Qt::KeyboardModifier modifier :
             {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier,
              Qt::KeypadModifier, Qt::GroupSwitchModifier}) {
            if (generator.bounded(3) == 0) {
                modifiers |= modifier;
            }
        }
        return modifiers;
    }

    // One key-down or key-up bound for the window, as the platform would deliver it after the
    // shortcuts; a few go through the shortcut path too, so games start and restart.
    void RandomKeyEvent() {
        const int choice = generator.bounded(100);
        if (choice == 0) {
            QTest::keyClick(form.get(), Qt::Key_F5);
            return;
        }
        const QEvent::Type type = generator.bounded(2) == 0 ? QEvent::KeyPress : QEvent::KeyRelease;
        const bool autoRepeat = generator.bounded(5) == 0;
        QKeyEvent event(type, RandomKey(), RandomModifiers(), quint32(generator.generate()),
                        quint32(generator.bounded(256)), quint32(generator.generate()), QString(),
                        autoRepeat);
        QApplication::sendEvent(form.get(), &event);
        ticks.Set(ticks.Now() + quint32(generator.bounded(3000)));
    }

    void Storm(int events) {
        for (int i = 0; i < events; ++i) {
            RandomKeyEvent();
            if (generator.bounded(10) == 0) {
                random.draws.push_back(int(generator.bounded(100)));
                form->Timer1Timer();
            }
            ASSERT_TRUE(OnTheGrid(form->grid().position())) << "after event " << i;
            // The log would otherwise grow with every call and hide a real leak.
            if (log.calls.size() > 1000) {
                log.calls.clear();
            }
            // Menus the keys open are closed by Escape and opened again; what the platform
            // posts for each (activation, exposure) is delivered between keys, as the event
            // loop would, rather than piling up as if it were memory held.
            if (i % 100 == 0) {
                QApplication::processEvents();
            }
        }
        // Menus the keys opened are closed again, as a player would.
        QApplication::processEvents();
    }

    QRandomGenerator generator{20240607};
};

// 100 000 random key-downs and key-ups with drift ticks in between: no error, the target on the
// grid after each, and no growth in memory once warmed up.
TEST_F(KeyStormTest, RandomKeysAndDriftKeepTheTargetOnTheGrid) {
    CreateForm();
    ShowAndActivate();
    Item("K8")->trigger();
    Item("K15")->trigger();  // the charged shot, so Ctrl's timing is exercised too
    Storm(10000);
    const long warmedUp = ResidentBytes();
    Storm(90000);
    const long after = ResidentBytes();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    RecordProperty("ResidentGrowthBytes", std::to_string(after - warmedUp));
    if (kMemoryIsMeasurable) {
        EXPECT_LT(after - warmedUp, 1024 * 1024) << "resident memory grew";
    }
}

// Ten simulated minutes of play at the fastest drift: start, keys, drift ticks a second apart,
// wins and losses. Resident memory at the end has grown less than 1 MB past its value after the
// first minute (it may shrink).
TEST_F(KeyStormTest, TenMinutesOfFastGamesKeepMemoryFlat) {
    CreateForm();
    ShowAndActivate();
    Item("K8")->trigger();
    int wins = 0;
    int losses = 0;
    long afterFirstMinute = 0;
    std::uint32_t now = 0;
    // One simulated second per step: a tick of the drift and a few keys.
    for (int second = 0; second < 600; ++second) {
        if (second == 60) {
            afterFirstMinute = ResidentBytes();
        }
        if (form->Timer1().interval() == 0) {
            // The last game ended: start another one.
            random.draws.push_back(int(generator.bounded(4)));
            random.draws.push_back(int(generator.bounded(4)));
            QTest::keyClick(form.get(), Qt::Key_F5);
        }
        for (int key = 0; key < 3; ++key) {
            static const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Space};
            now += 300;
            ticks.Set(now);
            const Qt::Key move = moves[generator.bounded(4)];
            const bool wasWin = move == Qt::Key_Space && form->grid().IsHit();
            QTest::keyClick(form.get(), move);
            wins += wasWin ? 1 : 0;
        }
        if (form->Timer1().interval() != 0) {
            random.draws.push_back(int(generator.bounded(2)));
            const bool caughtBefore = form->grid().IsCaught();
            form->Timer1Timer();
            losses += !caughtBefore && form->grid().IsCaught() ? 1 : 0;
        }
        ASSERT_TRUE(OnTheGrid(form->grid().position())) << "second " << second;
        log.calls.clear();
        QApplication::processEvents();
    }
    const long atEnd = ResidentBytes();
    EXPECT_GT(wins, 0);
    EXPECT_GT(losses, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    RecordProperty("Wins", wins);
    RecordProperty("Losses", losses);
    RecordProperty("ResidentGrowthBytes", std::to_string(atEnd - afterFirstMinute));
    if (kMemoryIsMeasurable) {
        EXPECT_LT(atEnd - afterFirstMinute, 1024 * 1024) << "resident memory grew";
    }
}

}  // namespace
}  // namespace game::testing
