// Hands a small record from one writer thread to one reader thread, whole and without a lock.
#pragma once

#include <atomic>

namespace media {

// Three slots: the writer fills its own and swaps it into the middle; the reader swaps the
// middle out when it holds a fresh record. Neither side ever waits, and the reader never sees a
// record half written, so several fields published together arrive together.
template <typename Record>
class LatestSnapshot {
public:
    // Writer thread: publishes a whole record; an unread older one is dropped.
    void Publish(const Record& record) {
        slots_[back_] = record;
        back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & kIndex;
    }

    // Reader thread: the newest record published, or the same one again when none is newer.
    const Record& Latest() {
        if ((middle_.load(std::memory_order_relaxed) & kFresh) != 0) {
            front_ = middle_.exchange(front_, std::memory_order_acq_rel) & kIndex;
        }
        return slots_[front_];
    }

private:
    static constexpr unsigned kIndex = 3;
    static constexpr unsigned kFresh = 4;

    Record slots_[3]{};
    std::atomic<unsigned> middle_{1};
    unsigned back_ = 0;   // writer only
    unsigned front_ = 2;  // reader only
};

}  // namespace media
