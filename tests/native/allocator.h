// Test support: the program's own global operator new and delete in every
// form (plain and array, nothrow, aligned, sized), all over malloc and free.
// They count allocations, fail one on request as an exhausted allocator
// would, and record the blocks that are live while tracking is on. Every
// form is replaced because sanitizers and valgrind bring their own: a form
// left to them would neither fail on request nor pair with our releases.
#ifndef VELMORA_TEST_ALLOCATOR_H
#define VELMORA_TEST_ALLOCATOR_H

namespace testalloc {

// Allocations through any form of new since the program started.
extern long allocations;
// The failAt-th allocation from now fails (0: none). A failure calls the
// new-handler where one is installed, as the standard allocator does, and
// then throws std::bad_alloc or, for the nothrow forms, gives null.
extern long failAt;

// Whether the program's replacements are the ones in use: valgrind, unless
// run with --soname-synonyms=somalloc=nouserintercepts, puts its own in
// their place, so that no allocation can be made to fail.
bool inUse();

// Records the blocks allocated from now on and forgets them as they are
// released; stopTracking ends the recording and keeps the record.
void startTracking();
void stopTracking();
// The recorded blocks not released, but `except`; -1 if the record overflowed.
int unreleasedBlocks(const void* except = nullptr);

}  // namespace testalloc

#endif
