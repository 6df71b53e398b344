// The guide on the real engine while its SoundFont is still loading: the window answers keys at
// once, the tune joins at the cues the pages have set by then, and a damaged SoundFont is shown
// in an error box once it is known, with the guide running on.
#include <QCoreApplication>
#include <memory>

#include "GuideWindowFixture.h"
#include "desktop/ErrorBoxApplication.h"
#include "desktop/EventEnd.h"
#include "engine/AudioEngine.h"
#include "format/StreamFormat.h"
#include "services/TActiveMovie.h"
#include "testing/TestMedia.h"

namespace guide::testing {
namespace {

// The balance and rate of the first block the mixer renders with the tune playing.
class FirstTuneBlock : public media::MixerObserver {
public:
    explicit FirstTuneBlock(media::AudioEngine& engine) : engine_(engine) {}
    void BlockRendered(int /*frames*/, int appliedBalance, double appliedRate) override {
        if (engine_.HasTune() && !seen) {
            seen = true;
            balance = appliedBalance;
            rate = appliedRate;
        }
    }
    bool seen = false;
    int balance = 0;
    double rate = 0.0;

private:
    media::AudioEngine& engine_;
};

class GuideSoundFontLoadTest : public GuideWindowFixture {
protected:
    void SetUp() override {
        GuideWindowFixture::SetUp();
        media::test::WriteTestTune(directory.Path() / "back.mid");
    }
    void TearDown() override {
        GuideWindowFixture::TearDown();
        loader.reset();  // a loader still held lets go
        movie.reset();
        engine.reset();
    }

    // Opens the guide on an engine whose SoundFont loads only once the test releases it.
    void OpenWhileLoading(std::vector<std::filesystem::path> soundFonts) {
        loader = std::make_unique<media::test::HeldLoader>();
        auto pulled = std::make_unique<media::test::PulledOutput>();
        output = pulled.get();
        engine = std::make_unique<media::AudioEngine>(std::move(soundFonts), std::move(pulled),
                                                      loader->Loader());
        movie = std::make_unique<media::TActiveMovie>(*engine, "back.mid", desktop::AtEventEnd,
                                                      desktop::ReportErrorLater);
        form = std::make_unique<TForm1>(*movie, effects, sound, ticks);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        QCoreApplication::processEvents();  // the guide's start asks for the tune
    }

    void Key(QWidget& control, Qt::Key key) {
        control.setFocus();
        Press(key, Qt::NoModifier);
        Release(key, Qt::NoModifier);
    }
    void NextByKey() { Key(Child<QPushButton>("Button2"), Qt::Key_Return); }

    media::test::TemporaryWorkingDirectory directory;
    std::unique_ptr<media::test::HeldLoader> loader;
    media::test::PulledOutput* output = nullptr;
    std::unique_ptr<media::AudioEngine> engine;
    std::unique_ptr<media::TActiveMovie> movie;
};

TEST_F(GuideSoundFontLoadTest, KeysAreAnsweredWhileLoadingAndTheTuneJoinsAtThePagesCues) {
    OpenWhileLoading(media::test::TestSoundFonts());
    FirstTuneBlock first(*engine);
    engine->SetObserver(&first);

    // Page 1, the side bar one step from the far left; page 2, the distance bar at its nearest.
    NextByKey();
    EXPECT_EQ(Title(), QStringLiteral("ズモの位置による聞こえ方"));
    Key(TrackBar(), Qt::Key_Home);
    Key(TrackBar(), Qt::Key_Right);
    NextByKey();
    EXPECT_EQ(Title(), QStringLiteral("ズモとの距離による音の聞こえ方"));
    Key(TrackBar(), Qt::Key_End);
    EXPECT_FALSE(engine->HasTune()) << "the keys waited for the SoundFont";
    EXPECT_TRUE(media::test::IsDigitalSilence(output->Pull(4 * media::stream::kDeviceBlockFrames)));

    loader->Release();
    engine->WaitForSoundFont();
    ASSERT_TRUE(engine->HasTune());
    const std::vector<float> block = output->Pull(media::stream::kDeviceBlockFrames);
    engine->SetObserver(nullptr);
    ASSERT_TRUE(first.seen);
    EXPECT_EQ(first.balance, -5000);
    EXPECT_EQ(first.rate, 6.0);
    // The tune's first note is in its first block, already a full 50 dB to the left.
    const std::vector<float> attack(block.begin(), block.begin() + 2 * 240);
    const double left = media::test::ChannelRms(attack, 0);
    ASSERT_GT(left, 0.001);
    EXPECT_NEAR(media::test::Decibels(media::test::ChannelRms(attack, 1) / left), -50.0, 0.1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(GuideSoundFontLoadTest, DamagedSoundFontIsShownOnceKnownAndTheGuideRunsOn) {
    media::test::WriteBytes(directory.Path() / "broken.sf2", {'R', 'I', 'F', 'F', 0, 0, 0, 0});
    OpenWhileLoading({directory.Path() / "broken.sf2"});
    NextByKey();
    EXPECT_TRUE(errors.empty()) << "nothing is known before the load";

    loader->Release();
    engine->WaitForSoundFont();
    QTRY_COMPARE(errors.size(), std::size_t(1));
    EXPECT_TRUE(errors[0].text.contains("timgm6mb-soundfont")) << errors[0].text.toStdString();
    EXPECT_EQ(errors[0].title, Application().title());
    NextByKey();
    EXPECT_EQ(Title(), QStringLiteral("ズモとの距離による音の聞こえ方"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace guide::testing
