#include "platform/exit_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace corvane {
namespace {

// A slot goes FREE -> WRITING -> READY, then back to FREE when its entry is
// dropped, or to CLEANING when run_exit_cleanup() takes it (for good: the
// program is ending). Only the thread that moved a slot out of FREE writes it.
enum SlotState : int { FREE, WRITING, READY, CLEANING };
enum SlotKind : int { FILE_PATH, FOLDER_PATH, PROCESS };

struct Slot {
    std::atomic<int> state{FREE};
    int kind = FILE_PATH;
    pid_t pid = -1;
    char path[PATH_MAX] = {};
};

// Enough for several jobs' FIFO, logo copy, music links, folder and encoder.
constexpr int SLOT_COUNT = 256;
Slot slots[SLOT_COUNT];

static_assert(std::atomic<int>::is_always_lock_free, "slots are read from a signal handler");

template <typename Fill>
int claim_slot(Fill fill) {
    for (int i = 0; i < SLOT_COUNT; ++i) {
        int expected = FREE;
        if (!slots[i].state.compare_exchange_strong(expected, WRITING)) continue;
        fill(slots[i]);
        slots[i].state.store(READY);
        return i;
    }
    return -1;
}

}  // namespace

ExitCleanupEntry ExitCleanupEntry::remove_path(const std::string& path, bool folder) {
    if (path.empty() || path.size() >= PATH_MAX) return ExitCleanupEntry();
    return ExitCleanupEntry(claim_slot([&](Slot& slot) {
        slot.kind = folder ? FOLDER_PATH : FILE_PATH;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
    }));
}

ExitCleanupEntry ExitCleanupEntry::kill_process(pid_t pid) {
    if (pid <= 0) return ExitCleanupEntry();
    return ExitCleanupEntry(claim_slot([&](Slot& slot) {
        slot.kind = PROCESS;
        slot.pid = pid;
    }));
}

ExitCleanupEntry::ExitCleanupEntry(ExitCleanupEntry&& other) noexcept : slot_(other.slot_) { other.slot_ = -1; }

ExitCleanupEntry& ExitCleanupEntry::operator=(ExitCleanupEntry&& other) noexcept {
    if (this != &other) {
        reset();
        slot_ = other.slot_;
        other.slot_ = -1;
    }
    return *this;
}

void ExitCleanupEntry::reset() noexcept {
    if (slot_ < 0) return;
    int expected = READY;
    // Fails only when the cleanup took the slot: it stays taken.
    slots[slot_].state.compare_exchange_strong(expected, FREE);
    slot_ = -1;
}

void run_exit_cleanup() noexcept {
    int taken[SLOT_COUNT];
    int count = 0;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        int expected = READY;
        if (slots[i].state.compare_exchange_strong(expected, CLEANING)) taken[count++] = i;
    }
    // The encoder first, so that it creates nothing after its files are gone.
    for (int kind : {PROCESS, FILE_PATH}) {
        for (int n = 0; n < count; ++n) {
            const Slot& slot = slots[taken[n]];
            if (slot.kind != kind) continue;
            if (kind == PROCESS)
                ::kill(slot.pid, SIGKILL);
            else
                ::unlink(slot.path);
        }
    }
    // Folders last, once they are empty; one may hold another, whatever their
    // slots' order, so the passes go on while one more goes.
    bool removedOne = true;
    while (removedOne) {
        removedOne = false;
        for (int n = 0; n < count; ++n) {
            Slot& slot = slots[taken[n]];
            if (slot.kind != FOLDER_PATH || slot.path[0] == '\0') continue;
            if (::rmdir(slot.path) == 0) {
                slot.path[0] = '\0';
                removedOne = true;
            }
        }
    }
}

}  // namespace corvane
