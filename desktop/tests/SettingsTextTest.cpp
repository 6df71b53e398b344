// Checks how a stored option's text is read: the number it gives, or the default it falls back to.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "desktop/SettingsText.h"

namespace {

struct TextCase {
    std::string text;
    std::optional<std::int32_t> expected;  // nothing: the text does not convert
};

// Decimal and hexadecimal texts convert within 32 bits; anything else, or anything after the
// number, does not.
TEST(SettingsText, ConvertsTextsAsHandEditedSettingsExpect) {
    const TextCase cases[] = {
        {"1", 1},
        {"255", 255},
        {"007", 7},
        {" 2", 2},
        {"   3", 3},
        {"+4", 4},
        {"-1", -1},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999", std::nullopt},
        {"$3", 3},
        {"$ff", 255},
        {"$FF", 255},
        {"$7FFFFFFF", 2147483647},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"$000000001", 1},
        {"$100000000", std::nullopt},
        {" $3", 3},
        {"0x3", 3},
        {"0X3", 3},
        {"0xff", 255},
        {"0xFFFFFFFF", -1},
        {"0x", std::nullopt},    // too short to be rewritten: "0" then "x"
        {" 0x3", std::nullopt},  // the prefix is only recognised at the very start
        {"$", std::nullopt},
        {"-$3", std::nullopt},
        {"+$3", std::nullopt},
        {"$3g", std::nullopt},
        {"2 ", std::nullopt},
        {"2.0", std::nullopt},
        {"1e2", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"\t2", std::nullopt},
        {"１", std::nullopt},        // fullwidth digit
        {std::string("3\0", 2), 3},  // stored with its terminating zero
        {std::string("3\0\0", 3), std::nullopt},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(desktop::NumberFromSettingText(c.text), c.expected)
            << "text \"" << c.text << "\"";
    }
}

struct CodeCase {
    std::optional<std::string> text;
    std::uint8_t defaultCode;
    std::uint8_t expected;
};

// Numbers 0..255 become the code; a missing, empty, unconvertible or out-of-range text gives the
// default.
TEST(SettingsText, GivesTheDefaultForAnythingButACode) {
    const CodeCase cases[] = {
        {std::nullopt, 1, 1}, {"", 2, 2},   {"0", 1, 0},     {"255", 1, 255},
        {"256", 2, 2},        {"-1", 2, 2}, {"$FF", 2, 255}, {"0xFFFFFFFF", 2, 2},
        {"3", 1, 3},          {"2 ", 1, 1}, {"x", 2, 2},     {" 4", 1, 4},
    };
    for (const CodeCase& c : cases) {
        EXPECT_EQ(desktop::OptionCodeFromText(c.text, c.defaultCode), c.expected)
            << "text \"" << c.text.value_or("<missing>") << "\"";
    }
}

}  // namespace
