// The game window on the real media services, when the tune, the SoundFont, the sound device or
// the guide program is missing or broken: the right error box, or silence, and the game runs on.
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QApplication>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <fstream>

#include "GameWindowFixture.h"
#include "desktop/ErrorBoxApplication.h"
#include "desktop/EventEnd.h"
#include "engine/AudioEngine.h"
#include "files/ExecutableFolder.h"
#include "format/StreamFormat.h"
#include "output/OutputThread.h"
#include "services/ProgramLauncher.h"
#include "services/TActiveMovie.h"
#include "services/WaveEffectPlayer.h"
#include "testing/TestMedia.h"

namespace game::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A win's waited shot sound ends by its own timeout at the latest, a second after the sound; the
// first one also opens the device and decodes the file, slow under the sanitizers on a busy
// machine. What this bounds is a window held up for good: a wait that never ends, or a driver
// that cannot be opened blocking the window thread.
constexpr milliseconds kWindowHeldUp(5000);

class RealMediaWindowTest : public GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        GameWindowTest::TearDown();
        movie.reset();
        realEffects.reset();
        engine.reset();
    }

    // The window on a real engine with these SoundFonts, and the recording launcher.
    void CreateRealForm(
        std::vector<std::filesystem::path> soundFonts = media::test::TestSoundFonts()) {
        form.reset();
        movie.reset();
        realEffects.reset();
        engine = std::make_unique<media::AudioEngine>(std::move(soundFonts),
                                                      std::make_unique<media::OutputThread>());
        // A player who waits a moment before F5: the SoundFont's load is over, for better or
        // worse.
        engine->WaitForSoundFont();
        movie = std::make_unique<media::TActiveMovie>(*engine, "back.mid", desktop::AtEventEnd,
                                                      desktop::ReportErrorLater);
        realEffects = std::make_unique<media::WaveEffectPlayer>(*engine);
        form = std::make_unique<TForm1>(*movie, *realEffects, sound, launcher, ticks, random);
        ShowAndActivate();
    }

    void WriteEffects(double seconds) {
        for (const char* name : {"sinezumo.wav", "Ego.wav", "ite.wav"}) {
            media::test::WriteSineWave(directory.Path() / name, 440.0, seconds, 22050);
        }
    }

    // A shot on the cell straight ahead: the win, with its waited shot sound.
    milliseconds TimeAWin() {
        form->grid().setPosition({4, 3});
        const auto start = Clock::now();
        QTest::keyClick(form.get(), Qt::Key_Space);
        return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
    }

    media::test::TemporaryWorkingDirectory directory;
    std::unique_ptr<media::AudioEngine> engine;
    std::unique_ptr<media::TActiveMovie> movie;
    std::unique_ptr<media::WaveEffectPlayer> realEffects;
};

// A missing, empty, truncated or foreign "back.mid" gives one error box naming the file when the
// game starts; keys and effects go on working, and a good tune put in place later plays.
TEST_F(RealMediaWindowTest, UnusableTuneShowsAnErrorAndTheGameRunsOn) {
    media::test::WriteTestTune(directory.Path() / "good.mid");
    std::vector<unsigned char> truncated = media::test::ReadBytes(directory.Path() / "good.mid");
    truncated.resize(truncated.size() - 5);
    WriteEffects(0.1);
    media::test::WriteSineWave(directory.Path() / "wave.wav", 440.0, 0.1, 22050);
    struct Case {
        const char* what;
        std::optional<std::vector<unsigned char>> bytes;
        const char* expected;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "見つかりません"},
        {"empty", std::vector<unsigned char>{}, "MIDI ファイルではありません"},
        {"truncated", truncated, "MIDI ファイルではありません"},
        {"a WAVE file", media::test::ReadBytes(directory.Path() / "wave.wav"),
         "MIDI ファイルではありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(directory.Path() / "back.mid");
        if (c.bytes) {
            media::test::WriteBytes(directory.Path() / "back.mid", *c.bytes);
        }
        errors.clear();
        CreateRealForm();
        QTest::keyClick(form.get(), Qt::Key_F5);
        ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
        EXPECT_TRUE(errors[0].contains("back.mid")) << errors[0].toStdString();
        // In the window's language, Japanese here.
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.expected))) << errors[0].toStdString();
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Space}) {
            QTest::keyClick(form.get(), key);
        }
        EXPECT_LT(TimeAWin(), kWindowHeldUp);
        EXPECT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
        EXPECT_TRUE(form->isVisible());

        std::filesystem::copy_file(directory.Path() / "good.mid", directory.Path() / "back.mid",
                                   std::filesystem::copy_options::overwrite_existing);
        QTest::keyClick(form.get(), Qt::Key_F5);
        EXPECT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
        EXPECT_TRUE(engine->HasTune());
        form.reset();
    }
}

// Without any SoundFont the start shows an error box naming the package to install; the shot,
// its sounds and the other keys still work.
TEST_F(RealMediaWindowTest, MissingSoundFontNamesThePackageAndTheGameRunsOn) {
    media::test::WriteTestTune(directory.Path() / "back.mid");
    WriteEffects(0.2);
    CreateRealForm({directory.Path() / "none.sf2", "/nonexistent/default-GM.sf2"});
    QTest::keyClick(form.get(), Qt::Key_F5);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("timgm6mb-soundfont")) << errors[0].toStdString();
    const milliseconds win = TimeAWin();
    EXPECT_GE(win, milliseconds(150));  // the shot sound was heard out, on a running output
    EXPECT_LT(win, kWindowHeldUp);
    EXPECT_EQ(Panel(0), "Congratulations! Please try again.");
    QTest::keyClick(form.get(), Qt::Key_F5);
    // Asked again, told again: at once, or once the new load has failed.
    QTRY_COMPARE(errors.size(), 2);
    EXPECT_TRUE(form->close());
}

// With a sound driver that cannot be opened the game falls silent but runs: no error, waited
// effects take their length and end, wins and losses happen as usual.
TEST_F(RealMediaWindowTest, NoSoundDeviceRunsSilently) {
    media::test::WriteTestTune(directory.Path() / "back.mid");
    WriteEffects(0.3);
    for (const char* driver : {"no-such-driver", "alsa", "pulseaudio", "pipewire"}) {
        SCOPED_TRACE(driver);
        setenv("SDL_AUDIODRIVER", driver, 1);
        const auto start = Clock::now();
        CreateRealForm();
        QTest::keyClick(form.get(), Qt::Key_F5);
        const milliseconds win = TimeAWin();
        EXPECT_GE(win, milliseconds(250));
        EXPECT_LT(win, kWindowHeldUp);
        // A loss: the target one step ahead drifts onto the player.
        QTest::keyClick(form.get(), Qt::Key_F5);
        form->grid().setPosition({4, 3});
        for (int tick = 0; tick < 100 && !form->grid().IsCaught(); ++tick) {
            form->Timer1Timer();
        }
        EXPECT_TRUE(form->grid().IsCaught());
        EXPECT_EQ(Panel(0), "You Lose. Please try again.");
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_TRUE(form->close());
        form.reset();
        movie.reset();
        realEffects.reset();
        engine.reset();
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    }
}

// A file named like the guide beside the program, or none at all.
class GuideStandIn {
public:
    enum class Kind { None, NotExecutable, NotAProgram, Folder };
    explicit GuideStandIn(Kind kind) : path_(media::ExecutableFolder() / "zumohelp") {
        std::filesystem::remove_all(path_);
        if (kind == Kind::Folder) {
            std::filesystem::create_directory(path_);
            return;
        }
        if (kind != Kind::None) {
            std::ofstream(path_) << "\x7f"
                                    "ELF this is no program\n";
            chmod(path_.c_str(), kind == Kind::NotExecutable ? 0644 : 0755);
        }
    }
    ~GuideStandIn() { std::filesystem::remove_all(path_); }

private:
    std::filesystem::path path_;
};

// When the guide is missing or cannot run, the help command stops the tune and nothing else
// happens: no error, no child process left, the window stays.
TEST_F(RealMediaWindowTest, UnusableGuideOnlyStopsTheTune) {
    media::ProgramLauncher realLauncher;
    CreateForm();
    form.reset();
    form = std::make_unique<TForm1>(tune, effects, sound, realLauncher, ticks, random);
    ShowAndActivate();
    for (GuideStandIn::Kind kind : {GuideStandIn::Kind::None, GuideStandIn::Kind::NotExecutable,
                                    GuideStandIn::Kind::NotAProgram, GuideStandIn::Kind::Folder}) {
        SCOPED_TRACE(int(kind));
        GuideStandIn standIn(kind);
        log.calls.clear();
        Item("K24")->trigger();
        EXPECT_EQ(log.calls, std::vector<std::string>{"Stop"});
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }
}

// The game window on the real engine, with the device already running (a shot before the first
// game): F5 starts the tune at the drawn cell's balance and rate from its first block, the first
// time and again from another cell; nothing of the tune is rendered before the event is over.
TEST_F(RealMediaWindowTest, StartCommandStartsTheTuneAtTheDrawnCell) {
    // The note starts on the tune's first tick, so the first block after each start carries it.
    media::test::WriteTestTune(directory.Path() / "back.mid");
    WriteEffects(0.05);
    media::test::PulledEngine pulled;
    engine = std::move(pulled.engine);
    movie = std::make_unique<media::TActiveMovie>(*engine, "back.mid", desktop::AtEventEnd);
    realEffects = std::make_unique<media::WaveEffectPlayer>(*engine);
    form = std::make_unique<TForm1>(*movie, *realEffects, sound, launcher, ticks, random);
    ShowAndActivate();
    QTest::keyClick(form.get(), Qt::Key_Space);  // a miss: its sound opens the output
    ASSERT_TRUE(pulled.output->Started());
    pulled.output->Pull(media::stream::kSampleRate / 5);

    struct Cell {
        int x;
        int y;
        int balance;
    };
    // Far left, then fully left, then a little left: each start jumps from the previous cell.
    const Cell cells[] = {{0, 1, -5000}, {0, 3, -10000}, {2, 2, -1000}, {0, 2, -5000}};
    for (const Cell& cell : cells) {
        SCOPED_TRACE(cell.balance);
        random.draws = {cell.x, cell.y};
        QTest::keyClick(form.get(), Qt::Key_F5);
        ASSERT_EQ(form->grid().position(), (rules::Position{static_cast<std::int8_t>(cell.x),
                                                            static_cast<std::int8_t>(cell.y)}));
        // The device keeps pulling while the event's end is still queued.
        EXPECT_TRUE(media::test::IsDigitalSilence(pulled.output->Pull(1024)));
        QCoreApplication::processEvents();
        const std::vector<float> first = pulled.output->Pull(media::stream::kDeviceBlockFrames);
        const std::vector<float> attack(first.begin(), first.begin() + 2 * 240);
        const double left = media::test::ChannelRms(attack, 0);
        const double right = media::test::ChannelRms(attack, 1);
        ASSERT_GT(left, 0.001) << "the tune starts with the first block";
        if (cell.balance == -10000) {
            EXPECT_EQ(right, 0.0);
        } else {
            EXPECT_NEAR(media::test::Decibels(right / left), cell.balance / 100.0, 0.1);
        }
        pulled.output->Pull(media::stream::kSampleRate / 4);
    }
}

// F5 while the SoundFont is still loading is answered at once, in silence; the tune joins as
// soon as the SoundFont has loaded, from its first note, at the drawn cell's balance.
TEST_F(RealMediaWindowTest, StartBeforeTheSoundFontHasLoadedJoinsOnceItHas) {
    media::test::WriteTestTune(directory.Path() / "back.mid");
    auto loader = std::make_unique<media::test::HeldLoader>();
    auto pulled = std::make_unique<media::test::PulledOutput>();
    media::test::PulledOutput& output = *pulled;
    engine = std::make_unique<media::AudioEngine>(media::test::TestSoundFonts(), std::move(pulled),
                                                  loader->Loader());
    movie = std::make_unique<media::TActiveMovie>(*engine, "back.mid", desktop::AtEventEnd,
                                                  desktop::ReportErrorLater);
    realEffects = std::make_unique<media::WaveEffectPlayer>(*engine);
    form = std::make_unique<TForm1>(*movie, *realEffects, sound, launcher, ticks, random);
    ShowAndActivate();

    random.draws = {0, 1};  // ahead on the far left: balance -5000
    QTest::keyClick(form.get(), Qt::Key_F5);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->grid().position(), (rules::Position{0, 1}));
    EXPECT_FALSE(engine->HasTune());
    EXPECT_TRUE(media::test::IsDigitalSilence(output.Pull(4 * media::stream::kDeviceBlockFrames)));

    loader->Release();
    engine->WaitForSoundFont();
    ASSERT_TRUE(engine->HasTune());
    const std::vector<float> first = output.Pull(media::stream::kDeviceBlockFrames);
    const std::vector<float> attack(first.begin(), first.begin() + 2 * 240);
    const double left = media::test::ChannelRms(attack, 0);
    ASSERT_GT(left, 0.001) << "the tune starts with the first block after the load";
    EXPECT_NEAR(media::test::Decibels(media::test::ChannelRms(attack, 1) / left), -50.0, 0.1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

}  // namespace
}  // namespace game::testing
