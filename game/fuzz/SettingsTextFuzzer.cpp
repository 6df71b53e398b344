// libFuzzer target: any bytes as a stored option's text. The conversion must not crash, must
// agree with the option code taken from the same text, and must read its own output back.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "desktop/SettingsText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> number = desktop::NumberFromSettingText(text);
    constexpr std::uint8_t kDefault = 77;
    const std::uint8_t code = desktop::OptionCodeFromText(text, kDefault);
    const bool isCode = number && *number >= 0 && *number <= 255;
    if (!text.empty() && code != (isCode ? *number : kDefault)) {
        std::abort();
    }
    // What the game writes back, decimal text, reads as the same number.
    if (number && desktop::NumberFromSettingText(std::to_string(*number)) != number) {
        std::abort();
    }
    return 0;
}
