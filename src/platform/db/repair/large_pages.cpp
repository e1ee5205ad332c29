#include "platform/db/repair/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace tavora::db::file_format {

namespace {

std::size_t roundedUp(std::size_t bytes) {
    return (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

}  // namespace

void* mapLarge(std::size_t bytes) {
    const std::size_t size = roundedUp(bytes);
    // A large page starts on a boundary of its size: a large page more is
    // mapped, and what lies before the first boundary and after the block
    // is given back.
    void* raw = ::mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto address = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = (address + kLargePage - 1) / kLargePage * kLargePage;
    const std::size_t before = start - address;
    if (before > 0)
        ::munmap(raw, before);
    if (kLargePage - before > 0)
        ::munmap(reinterpret_cast<void*>(start + size), kLargePage - before);
    void* block = reinterpret_cast<void*>(start);
    // Only advice: without large pages the block is filled a small page at a time.
    ::madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void unmapLarge(void* block, std::size_t bytes) {
    ::munmap(block, roundedUp(bytes));
}

void* LargePageResource::do_allocate(std::size_t bytes, std::size_t alignment) {
    if (alignment > kLargePage)
        throw std::bad_alloc();
    return mapLarge(bytes);
}

void LargePageResource::do_deallocate(void* block, std::size_t bytes, std::size_t) {
    unmapLarge(block, bytes);
}

}  // namespace tavora::db::file_format
