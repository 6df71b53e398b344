// Defers a call until the window event in progress has been handled.
#pragma once

#include <functional>

namespace desktop {

// Queued behind the event in progress on the window thread's event loop; without an application
// object the call runs at once.
void AtEventEnd(std::function<void()> call);

}  // namespace desktop
