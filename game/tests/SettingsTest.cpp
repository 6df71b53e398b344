// Checks the options between runs: the marks from the stored codes, and the codes back at close.
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "FaultInjection.h"
#include "GameWindowFixture.h"

namespace game::testing {
namespace {

const QStringList kFirstRunLines = {"CHARGE=1", "EAR=0",   "EMOVE=1",
                                    "MOUSE=2",  "SOUND=1", "ZAHYO=1"};

// The six values, each once, each the plain decimal digits of a code 0..255. Other keys a hand
// edit left in the group are kept as they are.
void ExpectSixCleanValues(const QStringList& storedLines) {
    const QRegularExpression name(QStringLiteral("^(CHARGE|EAR|EMOVE|MOUSE|SOUND|ZAHYO)="));
    QStringList lines = storedLines.filter(name);
    lines.sort();
    const QRegularExpression clean(
        QStringLiteral("^(CHARGE|EAR|EMOVE|MOUSE|SOUND|ZAHYO)=(0|[1-9][0-9]{0,2})$"));
    ASSERT_EQ(lines.size(), 6) << lines.join(' ').toStdString();
    const char* names[] = {"CHARGE", "EAR", "EMOVE", "MOUSE", "SOUND", "ZAHYO"};
    for (int i = 0; i < 6; ++i) {
        const QRegularExpressionMatch match = clean.match(lines[i]);
        ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
        EXPECT_EQ(match.captured(1), names[i]);
        EXPECT_LE(match.captured(2).toInt(), 255) << lines[i].toStdString();
    }
}

// With no settings the initial marks stay, and the first close writes all six defaults.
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
    for (const char* name : {"K8", "K12", "K15", "K19", "K27"}) {
        Item(name)->trigger();
    }
    EXPECT_EQ(form->options().Movement, rules::MovementOption::Closing);
    EXPECT_FALSE(form->options().ShowCoordinates);
    EXPECT_TRUE(form->options().ChargeRequired);
    EXPECT_EQ(form->options().Loudness, rules::LoudnessOption::Quiet);
    EXPECT_EQ(form->options().Listening, rules::ListeningOption::OneEar);
    EXPECT_TRUE(form->close());
    QStringList lines = StoredOptionLines();
    lines.sort();
    EXPECT_EQ(lines,
              (QStringList{"CHARGE=2", "EAR=1", "EMOVE=3", "MOUSE=2", "SOUND=3", "ZAHYO=4"}));

    CreateForm();
    for (const char* name : {"K8", "K12", "K15", "K19", "K27"}) {
        EXPECT_TRUE(Item(name)->isChecked()) << name;
    }
    for (const char* name : {"K6", "K7", "K9", "K14", "K17", "K18", "K26"}) {
        EXPECT_FALSE(Item(name)->isChecked()) << name;
    }
    EXPECT_EQ(form->options().Movement, rules::MovementOption::Closing);
    EXPECT_FALSE(form->options().ShowCoordinates);
    EXPECT_TRUE(form->options().ChargeRequired);
    EXPECT_EQ(form->options().Loudness, rules::LoudnessOption::Quiet);
    EXPECT_EQ(form->options().Listening, rules::ListeningOption::OneEar);
    // What is heard follows the saved choices from the start.
    EXPECT_EQ(soundLog.calls, (std::vector<std::string>{"OneEar 1", "Volume -1200"}));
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
        {"K27", {"K26", "K27"}},        {"K26", {"K26", "K27"}},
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
    // The last choices of each group: 動かない, する, 不要, 大きめ, 両耳.
    EXPECT_EQ(form->options().Movement, rules::MovementOption::Still);
    EXPECT_TRUE(form->options().ShowCoordinates);
    EXPECT_FALSE(form->options().ChargeRequired);
    EXPECT_EQ(form->options().Loudness, rules::LoudnessOption::Loud);
    EXPECT_EQ(form->options().Listening, rules::ListeningOption::BothEars);
}

struct SoundCase {
    const char* item;
    std::vector<std::string> heard;  // the sound calls the choice makes
};

// The volume and listening choices are heard at once, in a game or not, chosen again too; each
// sets both, so the sound always matches the marks. The others leave the sound alone.
TEST_F(GameWindowTest, SoundChoicesAreHeardAtOnce) {
    const SoundCase cases[] = {
        {"K18", {"OneEar 0", "Volume -600"}},
        {"K19", {"OneEar 0", "Volume -1200"}},
        {"K19", {"OneEar 0", "Volume -1200"}},
        {"K27", {"OneEar 1", "Volume -1200"}},
        {"K17", {"OneEar 1", "Volume 0"}},
        {"K26", {"OneEar 0", "Volume 0"}},
        {"K8", {}},
        {"K12", {}},
        {"K15", {}},
    };
    CreateForm();
    EXPECT_EQ(soundLog.calls, (std::vector<std::string>{"OneEar 0", "Volume 0"}));
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.item);
        soundLog.calls.clear();
        Item(c.item)->trigger();
        EXPECT_EQ(soundLog.calls, c.heard);
    }
}

struct ActionCase {
    const char* item;
    int interval;            // the drift interval after the choice; kUntouched when left alone
    bool clearsCoordinates;  // the coordinate panels emptied
};

// Beyond its mark, each item runs its own action: the movement items set the drift interval,
// hiding the coordinates empties their panels, chosen again too; the others touch neither.
TEST_F(GameWindowTest, EachItemRunsItsOwnAction) {
    constexpr int kUntouched = 500;
    const ActionCase cases[] = {
        {"K7", 2000, false},        {"K8", 1000, false},        {"K6", 0, false},
        {"K12", kUntouched, true},  {"K12", kUntouched, true},  {"K9", kUntouched, false},
        {"K15", kUntouched, false}, {"K14", kUntouched, false}, {"K19", kUntouched, false},
        {"K18", kUntouched, false}, {"K17", kUntouched, false}, {"K27", kUntouched, false},
        {"K26", kUntouched, false},
    };
    CreateForm();
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.item);
        form->SetDriftInterval(kUntouched);
        form->SetCoords("X = 1", "Y = 2");
        Item(c.item)->trigger();
        EXPECT_EQ(form->Timer1().interval(), c.interval);
        EXPECT_EQ(Panel(1).isEmpty() && Panel(2).isEmpty(), c.clearsCoordinates)
            << Panel(1).toStdString() << " / " << Panel(2).toStdString();
    }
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
        {"EAR=1", "K27", "EAR=1"},
        {"EAR=0", "K26", "EAR=0"},
        {"EAR=0x1", "K27", "EAR=1"},
        {"EAR=2", "K26", "EAR=0"},    // a code the menu does not know: both ears
        {"EAR=yes", "K26", "EAR=0"},  // not a number
        {"EAR=", "K26", "EAR=0"},
        {"MOUSE=0", "K6", "MOUSE=0"},
        {"MOUSE=255", "K6", "MOUSE=255"},
        {"MOUSE=0xFF", "K6", "MOUSE=255"},
        {"MOUSE=256", "K6", "MOUSE=2"},
        {"MOUSE=-1", "K6", "MOUSE=2"},
        {"MOUSE=$FFFFFFFF", "K6", "MOUSE=2"},
        {"MOUSE=0xFFFFFFFF", "K6", "MOUSE=2"},
        {"MOUSE=FFFFFFFF", "K6", "MOUSE=2"},     // hexadecimal digits without a prefix
        {"MOUSE=4294967295", "K6", "MOUSE=2"},   // beyond 32 bits
        {"MOUSE=-2147483648", "K6", "MOUSE=2"},  // the lowest 32-bit number
        {"MOUSE=99999999999999999999", "K6", "MOUSE=2"},
        {"MOUSE=$100000000", "K6", "MOUSE=2"},
        {"MOUSE=+7", "K6", "MOUSE=7"},
        {"MOUSE=000000000000000000000000255", "K6", "MOUSE=255"},
        {"EMOVE=@ByteArray(3)", "K6", "EMOVE=1"},  // read back as bytes, not text
        {"EMOVE=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x3)", "K6", "EMOVE=1"},  // an int
        {"EMOVE=@Invalid()", "K6", "EMOVE=1"},
        {"EMOVE=\"3\"", "K8", "EMOVE=3"},
        {"EMOVE=\xff\xfe"
         "3",
         "K6", "EMOVE=1"},                // bytes that are not UTF-8
        {"EMOVE=3\\0", "K8", "EMOVE=3"},  // an escaped terminating zero
    };
    for (const HandEditedCase& c : cases) {
        SCOPED_TRACE(c.line);
        WriteSettingsFile(QByteArray("[Option]\n") + c.line + "\n");
        CreateForm();
        EXPECT_TRUE(Item(c.markedItem)->isChecked());
        EXPECT_TRUE(form->close());
        EXPECT_TRUE(StoredOptionLines().contains(QString::fromUtf8(c.savedLine)))
            << StoredOptionLines().join(' ').toStdString();
        ExpectSixCleanValues(StoredOptionLines());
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

struct DamagedFileCase {
    const char* what;
    QByteArray contents;
    const char* markedMovement;  // the movement item checked after start-up
};

// Bytes that are not settings at all, however many.
QByteArray Junk(int size, quint32 seed) {
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

// A file that is damaged, huge or laid out otherwise does not stop the game: each value falls
// back to its default unless it can still be read, and the next close writes five clean values.
TEST_F(GameWindowTest, DamagedSettingsFilesStillStartAndAreWrittenClean) {
    const QByteArray tenMegabytes =
        QByteArray("[Option]\nEMOVE=3\n") + QByteArray(10 * 1024 * 1024, 'x') + "\nZAHYO=4\n";
    const DamagedFileCase cases[] = {
        {"random bytes", Junk(4096, 1), "K6"},
        {"random bytes after the group", "[Option]\n" + Junk(4096, 2), "K6"},
        {"value among junk lines",
         "[Option]\n" + Junk(512, 3) + "\n\n[Option]\nEMOVE=3\n\n" + Junk(512, 4), "K8"},
        {"zero bytes inside values", QByteArray("[Option]\nEMOVE=3\0junk\nZAHYO=\0\n", 30), "K6"},
        {"zero bytes only", QByteArray(1000, '\0'), "K6"},
        {"ten megabytes", tenMegabytes, "K8"},
        {"no [Option] group", "EMOVE=3\nZAHYO=4\n[General]\nCHARGE=2\n", "K6"},
        {"values in another group", "[Options]\nEMOVE=3\n[option]\nEMOVE=2\n", "K6"},
        {"unclosed group header", "[Option\nEMOVE=3\n", "K8"},  // read as if it were closed
        {"group twice", "[Option]\nEMOVE=2\n[General]\n[Option]\nZAHYO=4\n", "K7"},
        {"a subgroup", "[Option]\nEMOVE\\sub=3\n", "K6"},
        {"only a byte order mark", "\xEF\xBB\xBF", "K6"},
    };
    for (const DamagedFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSettingsFile(c.contents);
        CreateForm();
        EXPECT_TRUE(Item(c.markedMovement)->isChecked());
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        StderrCapture stderrCapture;
        EXPECT_TRUE(form->close());
        // The save went through: nothing to report.
        EXPECT_EQ(stderrCapture.Finish(), "");
        ExpectSixCleanValues(StoredOptionLines());
        form.reset();
        // What was written reads back as written.
        CreateForm();
        EXPECT_TRUE(Item(c.markedMovement)->isChecked());
        form.reset();
    }
}

// Settings that cannot be written at close: the old file stays whole and readable, one line goes
// to standard error, and the window closes all the same.
TEST_F(GameWindowTest, UnwritableSettingsKeepTheOldFileAndStillClose) {
    const QByteArray oldFile = "[Option]\nCHARGE=2\nEMOVE=3\nMOUSE=9\nSOUND=3\nZAHYO=4\n";
    enum class Fault { FolderIsAFile, ReadOnlyFolder, ReadOnlyFileAndFolder, DiskFull };
    const std::pair<Fault, const char*> cases[] = {
        {Fault::FolderIsAFile, "a file where the folder should be"},
        {Fault::ReadOnlyFolder, "read-only folder"},
        {Fault::ReadOnlyFileAndFolder, "read-only file in a read-only folder"},
        {Fault::DiskFull, "disk full"},
    };
    int caseNumber = 0;
    for (const auto& [fault, what] : cases) {
        SCOPED_TRACE(what);
        UseFreshConfigFolder(QString::number(++caseNumber));
        const QString folder = ConfigPath() + "/Brimtor";
        if (fault == Fault::FolderIsAFile) {
            QFile blocker(folder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        } else {
            WriteSettingsFile(oldFile);
        }
        CreateForm();
        ShowAndActivate();
        Item("K6")->trigger();  // the close would store other values than the old ones

        if (fault == Fault::ReadOnlyFileAndFolder) {
            QFile::setPermissions(SettingsFile(), QFile::ReadOwner | QFile::ReadUser);
        }
        if (fault == Fault::ReadOnlyFolder || fault == Fault::ReadOnlyFileAndFolder) {
            QFile::setPermissions(
                folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
        }
        std::optional<WithoutPermissionOverrides> asAUser;
        std::optional<FileSizeLimit> fullDisk;
        if (fault == Fault::DiskFull) {
            fullDisk.emplace(16);
        } else {
            asAUser.emplace();
        }
        StderrCapture stderrCapture;
        const bool closed = form->close();
        const std::string printed = stderrCapture.Finish();
        fullDisk.reset();
        asAUser.reset();
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        EXPECT_TRUE(closed);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
        EXPECT_NE(printed.find("could not save"), std::string::npos) << printed;
        form.reset();
        if (fault == Fault::FolderIsAFile) {
            continue;
        }
        // The old file, byte for byte, and nothing left beside it.
        QFile stored(SettingsFile());
        ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
        EXPECT_EQ(stored.readAll(), oldFile);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Noxwell.conf"});
    }
}

}  // namespace
}  // namespace game::testing
