// Where media files and SoundFonts are found, and the tick count.
#include <gtest/gtest.h>

#include <thread>

#include "files/ExecutableFolder.h"
#include "files/MediaFileLocator.h"
#include "services/SteadyTickSource.h"
#include "synth/SoundFontLocator.h"
#include "testing/TestMedia.h"

namespace media::test {
namespace {

// A file in the working directory wins over the data folder beside bin/, which is the fallback.
TEST(LocatorTest, WorkingDirectoryFirstThenDataFolder) {
    TemporaryWorkingDirectory directory;
    const std::filesystem::path dataFolder = ExecutableFolder() / ".." / "share" / "zumobuster";
    std::filesystem::create_directories(dataFolder);
    const std::string name = "media-test-" + std::to_string(getpid()) + ".wav";
    WriteBytes(dataFolder / name, {1});
    EXPECT_EQ(LocateMediaFile(name), (dataFolder / name).lexically_normal());
    WriteBytes(directory.Path() / name, {2});
    EXPECT_EQ(LocateMediaFile(name), directory.Path() / name);
    std::filesystem::remove(dataFolder / name);
}

// Missing files, empty names and names with a folder in them are not found.
TEST(LocatorTest, OnlyBareNamesOfExistingFilesAreFound) {
    TemporaryWorkingDirectory directory;
    std::filesystem::create_directory(directory.Path() / "sub");
    WriteBytes(directory.Path() / "sub" / "a.wav", {1});
    for (const char* name : {"missing.wav", "", "sub/a.wav", "sub", "..", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(LocateMediaFile(name).empty());
    }
}

// The SoundFont search takes the first readable file on the list; Debian's default comes first.
TEST(LocatorTest, SoundFontSearchTakesTheFirstPresent) {
    TemporaryWorkingDirectory directory;
    WriteBytes(directory.Path() / "b.sf2", {1});
    WriteBytes(directory.Path() / "c.sf2", {1});
    EXPECT_EQ(FindSoundFont({directory.Path() / "a.sf2", directory.Path() / "b.sf2",
                             directory.Path() / "c.sf2"}),
              directory.Path() / "b.sf2");
    EXPECT_TRUE(FindSoundFont({directory.Path() / "a.sf2", directory.Path()}).empty());
    EXPECT_EQ(DefaultSoundFontCandidates().front(), "/usr/share/sounds/sf2/TimGM6mb.sf2");
}

// The tick count follows the monotonic clock in milliseconds: 50 ticks take 50 ms of it.
TEST(SteadyTickSourceTest, CountsMilliseconds) {
    using std::chrono::milliseconds;
    SteadyTickSource ticks;
    const auto start = std::chrono::steady_clock::now();
    const std::uint32_t before = ticks.Now();
    while (ticks.Now() - before < 50u &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(milliseconds(1));
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(ticks.Now() - before, 50u);
    // A tick read just before a millisecond ends counts that millisecond whole.
    EXPECT_GE(elapsed, milliseconds(49));
    EXPECT_LT(elapsed, milliseconds(500));
}

}  // namespace
}  // namespace media::test
