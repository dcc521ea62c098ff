// The replaced global allocation functions of allocator.h.
#include "allocator.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace testalloc {

long allocations = 0;
long failAt = 0;

namespace {

const int kRecordSize = 4096;
bool tracking = false;
bool overflowed = false;
// Fixed storage, so that recording a block inside operator new does not itself allocate. Entries 0
// to liveCount - 1 are in use, in no particular order.
void* live[kRecordSize];
int liveCount = 0;

// One block, or null where the requested failure falls on it.
void* obtain(std::size_t size, std::size_t alignment) {
    ++allocations;
    // The count above includes the attempt that fails here. With failAt = 3 two calls succeed, the
    // third brings it to 0 and gives null, and it then stays 0, so a retry goes through to malloc.
    if (failAt > 0 && --failAt == 0) return nullptr;
    // malloc(0) may return null, which allocate would take for exhaustion.
    if (size == 0) size = 1;
    void* p = nullptr;
    if (alignment <= alignof(std::max_align_t)) {
        p = std::malloc(size);
    } else if (posix_memalign(&p, alignment, size) != 0) {
        // posix_memalign need not leave p null on failure, and null is what the callers test for.
        p = nullptr;
    }
    if (p && tracking) {
        if (liveCount < kRecordSize) live[liveCount++] = p;
        else overflowed = true;
    }
    return p;
}

// The standard loop: on failure call the new-handler and try again, or
// throw where there is none.
void* allocate(std::size_t size, std::size_t alignment) {
    // The loop ends only with a block or by leaving through an exception or a jump out of the
    // handler, so a handler that returns gets another attempt.
    for (;;) {
        if (void* p = obtain(size, alignment)) return p;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept {
    try {
        // Going through allocate keeps the call to the new-handler for the nothrow forms too.
        return allocate(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void release(void* p) noexcept {
    if (!p) return;
    // The search runs even when tracking is off, so a recorded block released after stopTracking
    // still leaves the record. The last entry fills the gap.
    for (int i = 0; i < liveCount; ++i)
        if (live[i] == p) {
            live[i] = live[--liveCount];
            break;
        }
    std::free(p);
}

const std::size_t kPlain = alignof(std::max_align_t);

}  // namespace

// Called through pointers, so that neither is inlined here: where another
// allocator took the functions' places, both calls reach it.
bool inUse() {
    void* (*volatile allocateOne)(std::size_t) = &::operator new;
    void (*volatile releaseOne)(void*) noexcept = &::operator delete;
    long before = allocations;
    // Only obtain raises the counter, so it stays unchanged if another allocator served the call.
    releaseOne(allocateOne(1));
    return allocations != before;
}

void startTracking() {
    liveCount = 0;
    overflowed = false;
    tracking = true;
}

void stopTracking() { tracking = false; }

int unreleasedBlocks(const void* except) {
    // Blocks beyond the 4096 entries were not recorded, so a count would be too low.
    if (overflowed) return -1;
    int count = 0;
    // Null is not recorded, so the default except leaves out nothing.
    for (int i = 0; i < liveCount; ++i) count += live[i] != except;
    return count;
}

}  // namespace testalloc

using testalloc::allocate;
using testalloc::allocateOrNull;
using testalloc::kPlain;
using testalloc::release;

void* operator new(std::size_t size) { return allocate(size, kPlain); }
void* operator new[](std::size_t size) { return allocate(size, kPlain); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size, kPlain); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, kPlain);
}
void* operator new(std::size_t size, std::align_val_t a) { return allocate(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) {
    return allocate(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    return allocateOrNull(size, static_cast<std::size_t>(a));
}

// Memory from malloc and from posix_memalign both goes back through free, so each form of delete
// can ignore its size and alignment.
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
