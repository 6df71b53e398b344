// Checks the options between runs: the marks from the stored codes, and the codes back at close.
#include <QDir>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "GameWindowFixture.h"

namespace game::testing {
namespace {

const QStringList kFirstRunLines = {"CHARGE=1", "EMOVE=1", "MOUSE=2", "SOUND=1", "ZAHYO=1"};

// With no settings the initial marks stay, and the first close writes all five defaults.
TEST_F(GameWindowTest, FirstRunWritesTheDefaults) {
    CreateForm();
    EXPECT_FALSE(QFile::exists(SettingsFile()));
    EXPECT_TRUE(Item("K6")->isChecked());
    EXPECT_TRUE(form->close());
    QStringList lines = StoredOptionLines();
    lines.sort();
    EXPECT_EQ(lines, kFirstRunLines);
}

// Choices made in the menu take effect in the options at once and come back after a restart.
TEST_F(GameWindowTest, OptionsSurviveARestart) {
    CreateForm();
    for (const char* name : {"K8", "K12", "K15", "K19"}) {
        Item(name)->trigger();
    }
    EXPECT_EQ(form->options().Movement, rules::MovementOption::Closing);
    EXPECT_FALSE(form->options().ShowCoordinates);
    EXPECT_TRUE(form->options().ChargeRequired);
    EXPECT_EQ(form->options().Loudness, rules::LoudnessOption::Quiet);
    EXPECT_TRUE(form->close());
    QStringList lines = StoredOptionLines();
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"CHARGE=2", "EMOVE=3", "MOUSE=2", "SOUND=3", "ZAHYO=4"}));

    CreateForm();
    for (const char* name : {"K8", "K12", "K15", "K19"}) {
        EXPECT_TRUE(Item(name)->isChecked()) << name;
    }
    for (const char* name : {"K6", "K7", "K9", "K14", "K17", "K18"}) {
        EXPECT_FALSE(Item(name)->isChecked()) << name;
    }
    EXPECT_EQ(form->options().Movement, rules::MovementOption::Closing);
    EXPECT_FALSE(form->options().ShowCoordinates);
    EXPECT_TRUE(form->options().ChargeRequired);
    EXPECT_EQ(form->options().Loudness, rules::LoudnessOption::Quiet);
    // A saved movement does not start the drift: only a game or a choice does.
    EXPECT_FALSE(form->Timer1().isActive());
    // A saved "hide" leaves the panels' first texts: only choosing it empties them.
    EXPECT_EQ(Panel(1), "X = ");
    EXPECT_EQ(Panel(2), "Y =");
}

struct ChoiceCase {
    const char* item;
    std::vector<const char*> group;
};

// Choosing an item, once or again, leaves it the one mark of its group, and the options follow.
TEST_F(GameWindowTest, ChoosingAnItemMarksItAloneInItsGroup) {
    const ChoiceCase cases[] = {
        {"K7", {"K6", "K7", "K8"}},     {"K8", {"K6", "K7", "K8"}},
        {"K6", {"K6", "K7", "K8"}},     {"K12", {"K9", "K12"}},
        {"K9", {"K9", "K12"}},          {"K15", {"K14", "K15"}},
        {"K14", {"K14", "K15"}},        {"K18", {"K17", "K18", "K19"}},
        {"K19", {"K17", "K18", "K19"}}, {"K17", {"K17", "K18", "K19"}},
    };
    CreateForm();
    for (const ChoiceCase& c : cases) {
        for (int time = 0; time < 2; ++time) {
            SCOPED_TRACE(std::string(c.item) + (time == 0 ? " chosen" : " chosen again"));
            Item(c.item)->trigger();
            for (const char* member : c.group) {
                EXPECT_EQ(Item(member)->isChecked(), std::string(member) == c.item) << member;
            }
        }
    }
    // The last choices of each group: 動かない, する, 不要, 大きめ.
    EXPECT_EQ(form->options().Movement, rules::MovementOption::Still);
    EXPECT_TRUE(form->options().ShowCoordinates);
    EXPECT_FALSE(form->options().ChargeRequired);
    EXPECT_EQ(form->options().Loudness, rules::LoudnessOption::Loud);
}

struct HandEditedCase {
    const char* line;        // one line of the [Option] section
    const char* markedItem;  // the item checked after start-up
    const char* savedLine;   // what the next close stores for that value
};

// Hand-edited values: what is read, which item is marked, and what the next close writes back.
TEST_F(GameWindowTest, HandEditedSettingsAreReadAsTheGameAlwaysDid) {
    const HandEditedCase cases[] = {
        {"EMOVE=3", "K8", "EMOVE=3"},
        {"EMOVE=0x3", "K8", "EMOVE=3"},
        {"EMOVE=0X3", "K8", "EMOVE=3"},
        {"EMOVE=$3", "K8", "EMOVE=3"},
        {"EMOVE=\" 2\"", "K7", "EMOVE=2"},
        {"EMOVE=\"2 \"", "K6", "EMOVE=1"},
        {"EMOVE=2.0", "K6", "EMOVE=1"},
        {"EMOVE=two", "K6", "EMOVE=1"},
        {"EMOVE=", "K6", "EMOVE=1"},
        {"EMOVE=0", "K6", "EMOVE=1"},
        {"EMOVE=\"1, 2\"", "K6", "EMOVE=1"},
        {"EMOVE=2, 3", "K6", "EMOVE=1"},            // read back as a list
        {"EMOVE=@Rect(1 2 3 4)", "K6", "EMOVE=1"},  // read back as a typed value
        {"EMOVE=258", "K6", "EMOVE=1"},             // 258 is not 2 in a byte
        {"ZAHYO=4", "K12", "ZAHYO=4"},
        {"ZAHYO=2", "K9", "ZAHYO=1"},
        {"CHARGE=2", "K15", "CHARGE=2"},
        {"CHARGE=3", "K14", "CHARGE=1"},
        {"SOUND=2", "K18", "SOUND=2"},
        {"SOUND=3", "K19", "SOUND=3"},
        {"MOUSE=0", "K6", "MOUSE=0"},
        {"MOUSE=255", "K6", "MOUSE=255"},
        {"MOUSE=0xFF", "K6", "MOUSE=255"},
        {"MOUSE=256", "K6", "MOUSE=2"},
        {"MOUSE=-1", "K6", "MOUSE=2"},
        {"MOUSE=$FFFFFFFF", "K6", "MOUSE=2"},
    };
    for (const HandEditedCase& c : cases) {
        SCOPED_TRACE(c.line);
        WriteSettingsFile(QByteArray("[Option]\n") + c.line + "\n");
        CreateForm();
        EXPECT_TRUE(Item(c.markedItem)->isChecked());
        EXPECT_TRUE(form->close());
        EXPECT_TRUE(StoredOptionLines().contains(QString::fromUtf8(c.savedLine)))
            << StoredOptionLines().join(' ').toStdString();
        EXPECT_EQ(StoredOptionLines().size(), 5);
        form.reset();
    }
}

// Choosing "hide" empties the coordinate panels, even when it is already chosen; "show" writes
// nothing until the next move.
TEST_F(GameWindowTest, CoordinateChoicesTouchThePanelsAsExpected) {
    CreateForm();
    Item("K2")->trigger();
    ASSERT_EQ(Panel(1), "X = -4");

    Item("K12")->trigger();
    EXPECT_EQ(Panel(1), "");
    EXPECT_EQ(Panel(2), "");
    form->SetCoords("X = 9", "Y = 9");
    Item("K12")->trigger();
    EXPECT_EQ(Panel(1), "");
    EXPECT_EQ(Panel(2), "");

    Item("K9")->trigger();
    EXPECT_EQ(Panel(1), "");
    QTest::keyClick(form.get(), Qt::Key_Left);
    EXPECT_EQ(Panel(1), "X = 4");
    EXPECT_EQ(Panel(2), "Y = -4");
}

// Settings that cannot be written: one line on standard error, and the window closes anyway.
TEST_F(GameWindowTest, UnwritableSettingsStillLetTheWindowClose) {
    // A file where the settings folder should be: nothing can be created below it.
    QFile blocker(configFolder.path() + "/Brimtor");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    CreateForm();
    ShowAndActivate();

    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(form->close());
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find("could not save"), std::string::npos) << printed;
}

}  // namespace
}  // namespace game::testing
