// The guide's five pages: what showing each page changes, as constant data.
#pragma once

#include <array>
#include <optional>

namespace guide {

// One page's changes; an empty field leaves that control as the previous page left it.
struct Page {
    std::optional<bool> backVisible;      // Button1, Back
    std::optional<bool> nextVisible;      // Button2, Next
    const char* title;                    // Label1, English, shown translated (context GuidePages)
    const char* body;                     // Label2, the same
    std::optional<bool> trackBarVisible;  // TB1
    std::optional<int> trackBarMaximum;   // the minimum stays 0
    std::optional<int> trackBarPosition;  // set after the maximum
    // The note shown under the body (Label3), by the listening mode the game was left in; null
    // for none.
    const char* bothEarsNote = nullptr;
    const char* oneEarNote = nullptr;
};

constexpr int kPageCount = 5;

extern const std::array<Page, kPageCount> kPages;

}  // namespace guide
