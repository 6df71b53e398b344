// The real output through a private PulseAudio server that is killed and started again.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/MixerObserver.h"
#include "output/OutputThread.h"
#include "services/TActiveMovie.h"
#include "testing/TestMedia.h"

namespace media::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A PulseAudio daemon with a null sink in a folder of its own, ended by its pid.
class PrivateServer {
public:
    PrivateServer() {
        char pattern[] = "/tmp/zumo-test-pulse-XXXXXX";
        folder_ = mkdtemp(pattern);
        std::ofstream(folder_ + "/client.conf") << "autospawn = no\n";
        setenv("PULSE_SERVER", ("unix:" + folder_ + "/native").c_str(), 1);
        setenv("PULSE_CLIENTCONFIG", (folder_ + "/client.conf").c_str(), 1);
    }
    ~PrivateServer() {
        Kill();
        std::filesystem::remove_all(folder_);
    }

    // Returns once clients can connect.
    void Start() {
        std::filesystem::remove(folder_ + "/native");
        // Everything the child needs is made before the fork: the engine's threads run, and a
        // child of a threaded process may only make async-signal-safe calls before exec.
        const std::vector<std::string> own = {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH",
                                              "PULSE_STATE_PATH"};
        std::vector<std::string> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (std::find(own.begin(), own.end(), text.substr(0, text.find('='))) == own.end()) {
                environment.push_back(text);
            }
        }
        for (const std::string& name : own) {
            environment.push_back(name + "=" + folder_);
        }
        std::vector<std::string> arguments = {
            "pulseaudio",
            "--daemonize=no",
            "--system=false",
            "--exit-idle-time=-1",
            "-n",
            "--use-pid-file=no",
            "--load=module-native-protocol-unix auth-anonymous=1 socket=" + folder_ + "/native",
            "--load=module-null-sink sink_name=test rate=48000"};
        const std::vector<char*> argv = Pointers(arguments);
        const std::vector<char*> envp = Pointers(environment);
        const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
        pid_ = fork();
        if (pid_ == 0) {
            // Nothing of the test's output is held open by the server, which ends with the test
            // even when a sanitizer stops the test before its destructors: a server left behind
            // would keep the test's output open, and its runner waiting for it.
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            execve(kServerPath, argv.data(), envp.data());
            _exit(127);
        }
        close(quiet);
        const auto deadline = Clock::now() + 10s;
        while (!std::filesystem::exists(folder_ + "/native") && Clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
    }
    // At once, as a crash would.
    void Kill() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

    static constexpr const char* kServerPath = "/usr/bin/pulseaudio";

private:
    // Null-terminated pointers into strings that outlive them.
    static std::vector<char*> Pointers(std::vector<std::string>& strings) {
        std::vector<char*> pointers;
        for (std::string& text : strings) {
            pointers.push_back(text.data());
        }
        pointers.push_back(nullptr);
        return pointers;
    }

    std::string folder_;
    pid_t pid_ = -1;

public:
    // A server that hangs: its socket takes connections and never answers, until closed.
    int Hang() {
        std::filesystem::remove(folder_ + "/native");
        const int listening = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = folder_ + "/native";
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        listen(listening, 16);
        return listening;
    }
};

// Counts the blocks rendered, keeps the latest balance and the longest wait between two blocks
// since the last reset, from the audio thread.
class BlockCount : public MixerObserver {
public:
    void BlockRendered(int, int balance, double) override {
        balance_.store(balance, std::memory_order_relaxed);
        blocks_.fetch_add(1, std::memory_order_relaxed);
        const long now = Clock::now().time_since_epoch().count();
        const long last = last_.exchange(now);
        if (last != 0 && now - last > longest_.load()) {
            longest_.store(now - last);
        }
    }
    long Blocks() const { return blocks_.load(); }
    int Balance() const { return balance_.load(); }
    void ResetLongestWait() {
        last_.store(Clock::now().time_since_epoch().count());
        longest_.store(0);
    }
    // Up to now: a wait still going on counts too.
    Clock::duration LongestWait() const {
        const long now = Clock::now().time_since_epoch().count();
        return Clock::duration(std::max(longest_.load(), now - last_.load()));
    }

private:
    std::atomic<long> blocks_{0};
    std::atomic<int> balance_{0};
    std::atomic<long> last_{0};
    std::atomic<long> longest_{0};
};

bool WaitForDriver(OutputThread& output, const std::string& name, Clock::duration patience) {
    const auto deadline = Clock::now() + patience;
    while (output.DriverName() != name) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

bool HavePulseAudio() {
    return access(PrivateServer::kServerPath, X_OK) == 0;
}

// The tune playing through a private server at a balance of -1000, its blocks counted.
class ServerRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HavePulseAudio()) {
            GTEST_SKIP() << "pulseaudio is not installed";
        }
        server.Start();
        unsetenv("SDL_AUDIODRIVER");
        WriteTestTune(directory.Path() / "back.mid");
        auto owned = std::make_unique<OutputThread>();
        output = owned.get();
        engine = std::make_unique<AudioEngine>(TestSoundFonts(), std::move(owned));
        engine->SetObserver(&blocks);
        movie = std::make_unique<TActiveMovie>(*engine);
        movie->SetBalance(-1000);
        movie->Run();
        ASSERT_TRUE(WaitForDriver(*output, "pulseaudio", 10s));
    }
    void TearDown() override {
        if (movie != nullptr) {
            movie->Stop();
        }
    }

    PrivateServer server;
    TemporaryWorkingDirectory directory;
    // The audio thread tells the observer of every block until the engine has ended: it is made
    // first, so that it is destroyed last, however the test ends.
    BlockCount blocks;
    OutputThread* output = nullptr;
    std::unique_ptr<AudioEngine> engine;
    std::unique_ptr<TActiveMovie> movie;
};

// A killed server sends the output to the silent one at once; the server started again is found
// within the retry interval plus the open; the mixer plays on throughout with its balance, and
// requests made meanwhile reach it. Under ThreadSanitizer it also hunts races in the reopen.
TEST_F(ServerRecoveryTest, KilledServerIsFollowedAndTheMixerPlaysOn) {
    server.Kill();
    // The loss is looked for every 100 ms; the stream notices it at once. Before the silent
    // output is named, SDL's drivers are probed for another output, several times slower under
    // ThreadSanitizer, where the test hunts races, not time.
#ifndef __SANITIZE_THREAD__
    ASSERT_TRUE(WaitForDriver(*output, "silent", 2s));
#else
    ASSERT_TRUE(WaitForDriver(*output, "silent", 10s));
#endif
    const long silentFrom = blocks.Blocks();
    movie->SetBalance(500);
    // Until a block rendered with the new balance, or for as long as the silent output would
    // need for a few dozen blocks.
    const auto silentDeadline = Clock::now() + 2s;
    while ((blocks.Blocks() <= silentFrom || blocks.Balance() != 500) &&
           Clock::now() < silentDeadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GT(blocks.Blocks(), silentFrom) << "the silent output keeps the mixer going";
    EXPECT_EQ(blocks.Balance(), 500) << "requests reach the mixer while silent";

    server.Start();
    const auto startedAt = Clock::now();
    ASSERT_TRUE(WaitForDriver(*output, "pulseaudio", 10s));
    const auto back = Clock::now() - startedAt;
#ifndef __SANITIZE_THREAD__
    // One retry interval and an open. Under ThreadSanitizer everything runs several times
    // slower: there the test hunts races, not time.
    EXPECT_LT(back, 2s);
#endif
    // The test's null sink takes a new stream's data only after its current block, up to 2 s.
    const long playingFrom = blocks.Blocks();
    const auto deadline = Clock::now() + 3s;
    while (blocks.Blocks() < playingFrom + 10 && Clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_GE(blocks.Blocks(), playingFrom + 10) << "the server's device feeds the mixer";
    EXPECT_EQ(blocks.Balance(), 500) << "the balance carried over";
}

// A server that hangs after the output was lost holds up every attempt to find it again for a
// second and more; the mixer is pulled all the while, by the silent output from the moment the
// loss is seen, so that waited effects and the tune's progress go on.
TEST_F(ServerRecoveryTest, AHungServerLeavesTheMixerPulled) {
    server.Kill();
    const int hung = server.Hang();
    blocks.ResetLongestWait();
    std::this_thread::sleep_for(2s);
    const Clock::duration longest = blocks.LongestWait();
    // Closing the socket answers the attempts still waiting, so the engine can end.
    close(hung);
    // The silent output's blocks are 10.7 ms apart; a wait for the hung server would be 500 ms
    // at least. A loaded machine under the sanitizers has been seen to stall one block by
    // 264 ms, so the bound sits just below the fault rather than at half of it.
    EXPECT_LT(longest, 400ms)
        << "the mixer waited "
        << std::chrono::duration_cast<std::chrono::milliseconds>(longest).count()
        << " ms for a block";
}

}  // namespace
}  // namespace media::test
