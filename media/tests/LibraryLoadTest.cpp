// The sound libraries opened function by function: what a missing library, a library too old for
// a required function and a missing optional one each give, and two threads opening them at once.
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <barrier>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "libraries/AlsaLibrary.h"
#include "libraries/LoadedLibrary.h"
#include "libraries/SoundLibraries.h"
#include "output/BlockSource.h"
#include "output/OutputThread.h"

// Declared, never defined: a function no library has.
extern "C" double zumo_function_no_library_has(double);

namespace media::test {

// The pointers a list sets, and the lists, as a library's header and Load declare them.
namespace probe {
decltype(&::j0) j0 = nullptr;
decltype(&::j1) j1 = nullptr;
decltype(&::zumo_function_no_library_has) zumo_function_no_library_has = nullptr;

const std::vector<LibraryFunction> kAllThere{ZUMO_LIST_FUNCTION(j0, kRequired)
                                                 ZUMO_LIST_FUNCTION(j1, kOptional)};
const std::vector<LibraryFunction> kOptionalMissing{
    ZUMO_LIST_FUNCTION(j0, kRequired) ZUMO_LIST_FUNCTION(zumo_function_no_library_has, kOptional)};
const std::vector<LibraryFunction> kRequiredMissing{
    ZUMO_LIST_FUNCTION(j0, kRequired) ZUMO_LIST_FUNCTION(zumo_function_no_library_has, kRequired)
        ZUMO_LIST_FUNCTION(j1, kOptional)};
}  // namespace probe

namespace {

const LibraryDescription kMath{messages::kSoundLibrary, "libm.so.6", "libc6", "2.36"};

// The message a refusal throws, with its arguments in English.
struct Refusal {
    std::string message;
    std::vector<std::string> arguments;
};

Refusal RefusalOf(const LibraryLoad& load) {
    try {
        load.ThrowIfRefused();
    } catch (const MediaError& error) {
        Refusal refusal{error.message().message(), {}};
        for (const MediaMessage& argument : error.message().arguments()) {
            refusal.arguments.push_back(argument.English());
        }
        return refusal;
    }
    return {};
}

// A required function missing names the function, the version the program was built with and
// the package, and leaves every pointer null, even one an earlier load had set; an optional one
// missing is null and the library is used; a library that cannot be opened names its package.
TEST(LibraryLoadTest, EachFunctionIsRequiredOrOptional) {
    struct Case {
        const char* what;
        const std::vector<LibraryFunction>& functions;
        Refusal refusal;
        bool j0Set;
        bool j1Set;
    };
    const Case cases[] = {
        {"all there", probe::kAllThere, {}, true, true},
        {"an optional one missing", probe::kOptionalMissing, {}, true, false},
        {"a required one missing",
         probe::kRequiredMissing,
         {messages::kLibraryTooOld.english,
          {"The sound library", "zumo_function_no_library_has", "2.36", "libc6"}},
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        probe::j0 = probe::j1 = nullptr;
        const LibraryLoad load = LoadLibrary(kMath, c.functions);
        EXPECT_EQ(load.usable(), c.refusal.message.empty());
        const Refusal refusal = RefusalOf(load);
        EXPECT_EQ(refusal.message, c.refusal.message);
        EXPECT_EQ(refusal.arguments, c.refusal.arguments);
        EXPECT_EQ(probe::j0 != nullptr, c.j0Set);
        EXPECT_EQ(probe::j1 != nullptr, c.j1Set);
        EXPECT_EQ(probe::zumo_function_no_library_has, nullptr);
    }
    ASSERT_TRUE(LoadLibrary(kMath, probe::kAllThere).usable());
    ASSERT_NE(probe::j1, nullptr);
    EXPECT_FALSE(LoadLibrary(kMath, probe::kRequiredMissing).usable());
    EXPECT_EQ(probe::j0, nullptr);
    EXPECT_EQ(probe::j1, nullptr);

    const LibraryLoad missing = LoadLibrary(
        {messages::kSynthLibrary, "libzumo-nonexistent.so.9", "zumo-nonexistent", "1.0"},
        probe::kAllThere);
    const Refusal refusal = RefusalOf(missing);
    EXPECT_EQ(refusal.message, messages::kLibraryNotLoaded.english);
    ASSERT_EQ(refusal.arguments.size(), 3u);
    EXPECT_EQ(refusal.arguments[0], "The MIDI synthesiser");
    EXPECT_NE(refusal.arguments[1].find("libzumo-nonexistent.so.9"), std::string::npos);
    EXPECT_EQ(refusal.arguments[2], "zumo-nonexistent");
}

class SilentSource : public BlockSource {
public:
    void Render(float* stereo, int frames) override {
        std::fill(stereo, stereo + 2 * frames, 0.0f);
    }
};

// With libasound absent, the loading thread and the output thread open the sound libraries at
// the same moment: both return, the output plays (SDL's dummy driver), ALSA's one function stays
// null, and (under ThreadSanitizer) no data race is reported. Run in a child process of its own,
// where no library is open yet and libasound is refused by the stand-in linked into this program.
TEST(LibraryLoadTest, LoadingAndOutputThreadsOpenTheLibrariesAtOnceWithoutAlsa) {
    const char* refused = getenv("ZUMO_REFUSED_LIBRARY");
    if (refused != nullptr && std::string(refused) == "libasound.so.2") {
        SilentSource source;
        OutputThread output;
        std::barrier start(2);
        std::thread loading([&] {
            start.arrive_and_wait();
            LoadSoundLibraries();
        });
        start.arrive_and_wait();
        output.Start(source);
        loading.join();
        EXPECT_EQ(output.DriverName(), "dummy");
        EXPECT_EQ(alsa::snd_lib_error_set_handler, nullptr);
        return;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        "env ZUMO_REFUSED_LIBRARY=libasound.so.2 SDL_AUDIODRIVER=dummy '" + self +
        "' --gtest_filter=LibraryLoadTest.LoadingAndOutputThreadsOpenTheLibrariesAtOnceWithoutAlsa "
        "2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string told;
    char chunk[4096];
    for (std::size_t got; (got = fread(chunk, 1, sizeof chunk, child)) > 0;) {
        told.append(chunk, got);
    }
    const int status = pclose(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << told;
    EXPECT_NE(told.find("[  PASSED  ] 1 test"), std::string::npos) << told;
    EXPECT_EQ(told.find("ThreadSanitizer"), std::string::npos) << told;
}

}  // namespace
}  // namespace media::test
