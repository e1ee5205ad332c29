#include "platform/db/repair/comparable_value.h"

#include <cmath>
#include <cstring>

namespace tavora::db::file_format {

namespace {

std::string tagged(char tag, const void* bytes, std::size_t size) {
    std::string text(1, tag);
    const auto length = static_cast<std::uint32_t>(size);
    text.append(reinterpret_cast<const char*>(&length), sizeof length);
    text.append(static_cast<const char*>(bytes), size);
    return text;
}

}  // namespace

std::string comparableInteger(std::int64_t value) {
    return tagged('i', &value, sizeof value);
}

std::string comparable(const FieldValue& value) {
    using Type = FieldValue::Type;
    switch (value.type) {
        case Type::Null:
            return "n";
        case Type::Integer:
            return comparableInteger(value.integer);
        case Type::Real: {
            // Within these bounds a whole double converts to an integer exactly.
            constexpr double kBound = 9.2e18;
            if (std::trunc(value.real) == value.real && std::fabs(value.real) < kBound)
                return comparableInteger(static_cast<std::int64_t>(value.real));
            return tagged('r', &value.real, sizeof value.real);
        }
        case Type::Text:
            return tagged('t', value.bytes.data(), value.bytes.size());
        case Type::Blob:
            return tagged('b', value.bytes.data(), value.bytes.size());
    }
    return "n";
}

std::string_view firstComparable(std::string_view values) {
    constexpr std::size_t kHead = 1 + sizeof(std::uint32_t);
    if (values.empty())
        return {};
    if (values.front() == 'n')
        return values.substr(0, 1);
    if (values.size() < kHead)
        return {};
    std::uint32_t length = 0;
    std::memcpy(&length, values.data() + 1, sizeof length);
    return length > values.size() - kHead ? std::string_view() : values.substr(0, kHead + length);
}

}  // namespace tavora::db::file_format
