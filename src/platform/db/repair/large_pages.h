#pragma once

#include <cstddef>
#include <memory_resource>
#include <new>
#include <vector>

// Memory for the repair's large tables of rows and cells.  A repair reads a
// whole file into memory once, and touching that much fresh memory a small
// page at a time costs more than reading it: blocks of 2 MB and more are
// mapped on their own and asked for in large pages where the system has
// them, which it fills a large page at a time.
namespace tavora::db::file_format {

inline constexpr std::size_t kLargePage = std::size_t{2} << 20;
// A block of at least `bytes` that starts on a large page; and given back.
void* mapLarge(std::size_t bytes);
void unmapLarge(void* block, std::size_t bytes);

// An allocator that maps blocks of a large page or more on their own.
template <class T>
struct LargePageAllocator {
    using value_type = T;

    LargePageAllocator() = default;
    template <class U>
    LargePageAllocator(const LargePageAllocator<U>&) {}

    T* allocate(std::size_t count) {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kLargePage)
            return std::allocator<T>().allocate(count);
        return static_cast<T*>(mapLarge(bytes));
    }
    void deallocate(T* block, std::size_t count) {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < kLargePage)
            std::allocator<T>().deallocate(block, count);
        else
            unmapLarge(block, bytes);
    }
    template <class U>
    bool operator==(const LargePageAllocator<U>&) const {
        return true;
    }
};

template <class T>
using LargeVector = std::vector<T, LargePageAllocator<T>>;

// The blocks of a memory arena, each mapped on its own.
class LargePageResource : public std::pmr::memory_resource {
  private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

}  // namespace tavora::db::file_format
