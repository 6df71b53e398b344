// Reads a stored option's text as a number, the way hand-edited settings have always been read.
#include "desktop/SettingsText.h"

#include <cstddef>

namespace desktop {
namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Hexadecimal digits to the end of the text, as a 32-bit pattern.
std::optional<std::int32_t> HexNumber(const std::string& text, std::size_t at) {
    if (at >= text.size()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (; at < text.size(); ++at) {
        const int digit = HexDigitValue(text[at]);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFu) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// An optional sign and decimal digits to the end of the text, within the signed 32-bit range.
std::optional<std::int32_t> DecimalNumber(const std::string& text, std::size_t at) {
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    if (at >= text.size()) {
        return std::nullopt;
    }
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace

std::optional<std::int32_t> NumberFromSettingText(std::string text) {
    // The stored text may or may not count a terminating zero.
    if (!text.empty() && text.back() == '\0') {
        text.pop_back();
    }
    // The C prefix is rewritten before spaces are skipped, so " 0x3" does not convert.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.replace(0, 2, "$");
    }
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    if (at < text.size() && text[at] == '$') {
        return HexNumber(text, at + 1);
    }
    return DecimalNumber(text, at);
}

std::uint8_t OptionCodeFromText(const std::optional<std::string>& text, std::uint8_t defaultCode) {
    if (!text || text->empty()) {
        return defaultCode;
    }
    const std::optional<std::int32_t> number = NumberFromSettingText(*text);
    // Every code is one byte; anything else stored there is treated as missing.
    if (!number || *number < 0 || *number > 255) {
        return defaultCode;
    }
    return static_cast<std::uint8_t>(*number);
}

}  // namespace desktop
