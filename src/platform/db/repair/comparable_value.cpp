/*
 * Digests a value so that a whole number gets one digest whether stored as integer or real: a type
 * tag, then the value's bytes, go through hashBytes and mixed.
 */
#include "platform/db/repair/comparable_value.h"

#include <cmath>
#include <cstring>

namespace tavora::db::file_format {

namespace {

// FNV-1a over the bytes, then a final mix so that near values spread.
constexpr std::uint64_t kOffset = 14695981039346656037ull;
constexpr std::uint64_t kPrime = 1099511628211ull;

std::uint64_t hashBytes(std::uint64_t hash, const void* bytes, std::size_t size) {
    const auto* at = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ at[i]) * kPrime;
    return hash;
}

std::uint64_t mixed(std::uint64_t hash) {
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    return hash;
}

// The tag goes in first, so the text 'a' and the blob 'a' are hashed from different states. NULL
// passes a size of 0, so its null pointer is not read.
std::uint64_t tagged(char tag, const void* bytes, std::size_t size) {
    return mixed(hashBytes(hashBytes(kOffset, &tag, 1), bytes, size));
}

}  // namespace

std::uint64_t comparableHash(const FieldValue& value) {
    using Type = FieldValue::Type;
    switch (value.type) {
        case Type::Null:
            return tagged('n', nullptr, 0);
        case Type::Integer:
            return tagged('i', &value.integer, sizeof value.integer);
        case Type::Real: {
            // Within these bounds a whole double converts to an integer exactly.
            constexpr double kBound = 9.2e18;
            // 3.0 takes the integer's tag and bytes and so matches a stored 3; -0.0 becomes 0 the
            // same way. 2.5 and NaN fail the comparison and are hashed as reals.
            if (std::trunc(value.real) == value.real && std::fabs(value.real) < kBound) {
                const auto whole = static_cast<std::int64_t>(value.real);
                return tagged('i', &whole, sizeof whole);
            }
            return tagged('r', &value.real, sizeof value.real);
        }
        case Type::Text:
            return tagged('t', value.bytes.data(), value.bytes.size());
        case Type::Blob:
            return tagged('b', value.bytes.data(), value.bytes.size());
    }
    return 0;
}

// Only the running digest is multiplied before the two are joined, so the order of the values
// counts.
std::uint64_t combinedHash(std::uint64_t sofar, std::uint64_t next) {
    return mixed(sofar * kPrime ^ next);
}

}  // namespace tavora::db::file_format
