// The output's recovery against a scripted device: losses noticed, attempts paced, lines told once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "output/OutputRecovery.h"

namespace media::test {
namespace {

using std::chrono::milliseconds;
using Clock = OutputRecovery::Clock;

// A sound system the test switches on and off; it logs every open and close.
class ScriptedDevice : public DefaultOrSilentOutput {
public:
    bool serverUp = true;
    bool silentWorks = true;
    std::vector<std::string> calls;
    // Whether the silent output pulls blocks now.
    bool silentPlaying = false;
    // Called as the default is asked for, before the answer.
    std::function<void()> onOpenDefault;

    // What the system does to the open default device: it goes away with the server.
    void StopServer() {
        serverUp = false;
        defaultLost_ = onDefault_;
    }

    bool OpenDefault() override {
        if (onOpenDefault) {
            onOpenDefault();
        }
        calls.push_back(serverUp ? "default" : "default refused");
        silentPlaying = silentPlaying && !serverUp;
        onDefault_ = serverUp;
        defaultLost_ = false;
        return serverUp;
    }
    bool OpenSilent() override {
        calls.push_back(silentWorks ? "silent" : "silent refused");
        silentPlaying = silentWorks;
        return silentWorks;
    }
    void Close() override {
        onDefault_ = false;
        calls.push_back("close");
    }
    bool StillPlaying() override { return !defaultLost_; }
    std::string Name() override { return "pulseaudio"; }
    std::string LastError() override { return "refused"; }

private:
    bool onDefault_ = false;
    bool defaultLost_ = false;
};

class OutputRecoveryTest : public ::testing::Test {
protected:
    // Checks every 100 ms, as the output does, from start to end.
    void CheckEvery100Ms(int fromMs, int toMs) {
        for (int at = fromMs; at <= toMs; at += 100) {
            recovery.Check(t0 + milliseconds(at));
        }
    }
    // The calls made since the last look.
    std::vector<std::string> NewCalls() {
        std::vector<std::string> fresh(device.calls.begin() + seen_, device.calls.end());
        seen_ = device.calls.size();
        return fresh;
    }

    ScriptedDevice device;
    std::vector<std::string> told;
    OutputRecovery recovery{device, [this](const std::string& line) { told.push_back(line); }};
    const Clock::time_point t0 = Clock::now();

private:
    std::size_t seen_ = 0;
};

using Calls = std::vector<std::string>;

// A lost server is noticed at the next check and retried at once, then once a second on the
// silent output; its return is taken at the next attempt; one line for the loss, one for the
// return.
TEST_F(OutputRecoveryTest, LossIsRetriedEverySecondOnTheSilentOutputUntilTheServerIsBack) {
    ASSERT_TRUE(recovery.Open(t0));
    EXPECT_EQ(NewCalls(), (Calls{"default"}));
    CheckEvery100Ms(100, 500);
    EXPECT_EQ(NewCalls(), Calls{}) << "a playing device is left alone";

    device.StopServer();
    recovery.Check(t0 + milliseconds(600));
    EXPECT_EQ(NewCalls(), (Calls{"silent", "default refused"}));
    EXPECT_FALSE(recovery.OnDefault());

    CheckEvery100Ms(700, 1500);
    EXPECT_EQ(NewCalls(), Calls{}) << "no attempt before a second has passed";
    CheckEvery100Ms(1600, 2500);
    EXPECT_EQ(NewCalls(), Calls{"default refused"})
        << "one attempt in the next second, the silent output going on meanwhile";

    device.serverUp = true;
    CheckEvery100Ms(2600, 3600);
    EXPECT_EQ(NewCalls(), (Calls{"default"}));
    EXPECT_TRUE(recovery.OnDefault());
    EXPECT_EQ(told, (Calls{"the sound output was lost; playing silently until it is back",
                           "the sound output is back (pulseaudio)"}));
}

// A server that is already back when the loss is noticed (a quick restart) plays again at once.
TEST_F(OutputRecoveryTest, QuickRestartReopensAtTheCheckThatNoticesTheLoss) {
    recovery.Open(t0);
    NewCalls();
    device.StopServer();
    device.serverUp = true;
    recovery.Check(t0 + milliseconds(100));
    EXPECT_EQ(NewCalls(), (Calls{"silent", "default"}));
    EXPECT_TRUE(recovery.OnDefault());
    EXPECT_EQ(told.size(), 2u);
}

// The mixer is pulled from the moment a loss is seen: the silent output plays while the default
// is asked for again, which a hung server holds up for a second and more.
TEST_F(OutputRecoveryTest, SilentOutputPlaysWhileAHungServerIsAskedAgain) {
    recovery.Open(t0);
    NewCalls();
    bool silentWhileAsked = false;
    device.onOpenDefault = [&] {
        silentWhileAsked = device.silentPlaying;
        // What a hung server costs: its connection and its answer each time out.
        std::this_thread::sleep_for(milliseconds(50));
    };
    device.StopServer();
    recovery.Check(t0 + milliseconds(100));
    EXPECT_TRUE(silentWhileAsked);
    EXPECT_EQ(NewCalls(), (Calls{"silent", "default refused"}));
}

// Started with no server: the silent output plays, nothing is told, and the default is taken as
// soon as an attempt finds it.
TEST_F(OutputRecoveryTest, StartedWithoutServerMovesToItQuietly) {
    device.serverUp = false;
    ASSERT_TRUE(recovery.Open(t0));
    EXPECT_EQ(NewCalls(), (Calls{"default refused", "silent"}));
    device.serverUp = true;
    CheckEvery100Ms(100, 1000);
    EXPECT_EQ(NewCalls(), (Calls{"default"}));
    EXPECT_TRUE(recovery.OnDefault());
    EXPECT_EQ(told, Calls{});
}

// With not even the silent output, Open says so, and the attempts go on at the same pace.
TEST_F(OutputRecoveryTest, NoOutputAtAllIsReportedAndStillRetried) {
    device.serverUp = false;
    device.silentWorks = false;
    EXPECT_FALSE(recovery.Open(t0));
    NewCalls();
    CheckEvery100Ms(100, 900);
    EXPECT_EQ(NewCalls(), Calls{});
    device.serverUp = true;
    recovery.Check(t0 + milliseconds(1000));
    EXPECT_EQ(NewCalls(), (Calls{"default"}));
}

}  // namespace
}  // namespace media::test
