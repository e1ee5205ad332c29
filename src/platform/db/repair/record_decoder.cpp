#include "platform/db/repair/record_decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

namespace tavora::db::file_format {

namespace {

// The bytes a value of a record's serial type takes; none for the two
// reserved types.
std::optional<std::uint64_t> serialTypeSize(std::uint64_t serialType) {
    constexpr std::uint8_t sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (serialType < std::size(sizes))
        return sizes[serialType];
    if (serialType < 12)
        return std::nullopt;
    return (serialType - 12) / 2;
}

// The serial type at `at` of a record's header, which ends at `headerEnd`
// (within the payload), into `serialType`, `at` moved past it; false when
// it does not read.  Walked for every field of every record read: inlined.
[[gnu::always_inline]] inline bool nextSerialType(Bytes payload, std::size_t& at,
                                                  std::size_t headerEnd,
                                                  std::uint64_t& serialType) {
    // Most serial types take one byte.
    serialType = payload[at];
    if (serialType < 0x80) {
        ++at;
        return true;
    }
    const auto read = readVarint(payload.subspan(at, headerEnd - at));
    if (!read)
        return false;
    serialType = read->value;
    at += read->length;
    return true;
}

// SQLite never writes a record of more fields than a table may have columns.
constexpr std::size_t kMostFields = 32767;

// Walks the fields of a record of `size` bytes, of which `payload` holds
// the first: `take(serialType, length, body)` for each, its value `length`
// bytes from `body` on (maybe past the bytes given).  False when the
// header or the sizes do not add up.
template <class Take>
bool forEachField(Bytes payload, std::uint64_t size, Take&& take) {
    if (size < payload.size())
        return false;
    const auto headerSize = readVarint(payload);
    if (!headerSize || headerSize->value < headerSize->length || headerSize->value > payload.size())
        return false;
    const std::size_t headerEnd = static_cast<std::size_t>(headerSize->value);
    std::size_t at = headerSize->length;
    std::uint64_t body = headerEnd;
    std::size_t fields = 0;
    while (at < headerEnd) {
        std::uint64_t serialType = 0;
        if (!nextSerialType(payload, at, headerEnd, serialType))
            return false;
        const auto length = serialTypeSize(serialType);
        if (!length || *length > size - body || fields == kMostFields)
            return false;
        take(serialType, *length, body);
        ++fields;
        body += *length;
    }
    return body == size;
}

// A big-endian two's complement integer of 1 to 8 bytes.
std::int64_t signedInteger(const std::uint8_t* bytes, std::size_t size) {
    if (size == 8) {  // every real number, read in one step
        std::uint64_t value = 0;
        std::memcpy(&value, bytes, 8);
        if constexpr (std::endian::native == std::endian::little)
            value = __builtin_bswap64(value);
        return static_cast<std::int64_t>(value);
    }
    std::uint64_t value = bytes[0] & 0x80 ? ~std::uint64_t{0} : 0;
    for (std::size_t i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    return static_cast<std::int64_t>(value);
}

// The value of a field of `serialType` whose bytes are `bytes`, `size` of
// them, into `field` (a field without a value as it comes).
void readField(std::uint64_t serialType, const std::uint8_t* bytes, std::size_t size,
               FieldValue& field) {
    switch (serialType) {
        case 0:
            break;
        case 7: {
            const double real =
                std::bit_cast<double>(static_cast<std::uint64_t>(signedInteger(bytes, size)));
            // SQLite reads a stored NaN as Null.
            if (real == real) {
                field.type = FieldValue::Type::Real;
                field.real = real;
            }
            break;
        }
        case 8:
        case 9:
            field.type = FieldValue::Type::Integer;
            field.integer = static_cast<std::int64_t>(serialType - 8);
            break;
        default:
            if (serialType >= 12) {
                field.type = serialType % 2 == 0 ? FieldValue::Type::Blob : FieldValue::Type::Text;
                field.bytes = Bytes(bytes, size);
            } else {
                field.type = FieldValue::Type::Integer;
                field.integer = signedInteger(bytes, size);
            }
    }
}

// The kind of value of a field of `serialType` whose value is not read.
FieldValue::Type kindOf(std::uint64_t serialType) {
    if (serialType >= 12)
        return serialType % 2 == 0 ? FieldValue::Type::Blob : FieldValue::Type::Text;
    if (serialType == 0)
        return FieldValue::Type::Null;
    return serialType == 7 ? FieldValue::Type::Real : FieldValue::Type::Integer;
}

}  // namespace

std::optional<Varint> readVarint(Bytes bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes.size() && i < 9; ++i) {
        if (i == 8)
            return Varint{(value << 8) | bytes[i], 9};
        value = (value << 7) | (bytes[i] & 0x7f);
        if ((bytes[i] & 0x80) == 0)
            return Varint{value, i + 1};
    }
    return std::nullopt;
}

std::optional<std::uint32_t> readBigEndian(Bytes bytes, std::size_t offset, std::size_t width) {
    if (width == 0 || width > 4 || offset > bytes.size() || width > bytes.size() - offset)
        return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | bytes[offset + i];
    return value;
}

bool decodeRecordInto(Bytes payload, Record& record) {
    return decodeFieldKindsInto(payload, payload.size(), record);
}


bool decodeFieldKindsInto(Bytes payload, std::uint64_t size, Record& record) {
    record.clear();
    record.bytes.reset();
    record.valuesRead = std::numeric_limits<std::size_t>::max();
    return forEachField(payload, size,
                        [&](std::uint64_t serialType, std::uint64_t length, std::uint64_t body) {
                            if (body <= payload.size() && length <= payload.size() - body) {
                                readField(serialType, payload.data() + body,
                                          static_cast<std::size_t>(length), record.emplace_back());
                            } else {
                                record.valuesRead = std::min(record.valuesRead, record.size());
                                record.emplace_back().type = kindOf(serialType);
                            }
                        });
}

bool fieldValuesInto(Bytes payload, std::span<const std::uint32_t> fields, FieldValue* values) {
    // The record reads: its sizes are not checked again, only that each
    // byte read lies within the bytes given.
    const auto headerSize = readVarint(payload);
    if (!headerSize || headerSize->value > payload.size())
        return false;
    const std::size_t headerEnd = static_cast<std::size_t>(headerSize->value);
    std::size_t at = headerSize->length;
    std::uint64_t body = headerEnd;
    auto next = fields.begin();
    for (std::size_t field = 0; next != fields.end(); ++field) {
        if (at >= headerEnd)
            return false;
        std::uint64_t serialType = 0;
        if (!nextSerialType(payload, at, headerEnd, serialType))
            return false;
        const auto length = serialTypeSize(serialType);
        if (!length)
            return false;
        if (field == *next) {
            if (body > payload.size() || *length > payload.size() - body)
                return false;
            FieldValue& value = values[*next++];
            value = {};
            readField(serialType, payload.data() + body, static_cast<std::size_t>(*length), value);
        }
        body += *length;
    }
    return true;
}

std::optional<std::size_t> fieldKindsInto(Bytes payload, std::uint64_t size,
                                          std::uint8_t* kinds) {
    std::size_t fields = 0;
    const bool read = forEachField(
        payload, size, [&](std::uint64_t serialType, std::uint64_t length, std::uint64_t body) {
            FieldValue::Type kind = kindOf(serialType);
            if (serialType == 7 && body <= payload.size() && length <= payload.size() - body) {
                FieldValue real;
                readField(serialType, payload.data() + body, 8, real);
                kind = real.type;
            }
            kinds[fields++] = static_cast<std::uint8_t>(kind);
        });
    if (!read)
        return std::nullopt;
    return fields;
}

std::optional<std::size_t> recordFieldCount(Bytes payloadStart) {
    const auto headerSize = readVarint(payloadStart);
    if (!headerSize || headerSize->value < headerSize->length ||
        headerSize->value > payloadStart.size())
        return std::nullopt;
    const auto header = payloadStart.first(static_cast<std::size_t>(headerSize->value));
    std::size_t fields = 0;
    for (std::size_t at = headerSize->length; at < header.size(); ++fields) {
        // Most serial types take one byte.
        if (header[at] < 0x80) {
            ++at;
            continue;
        }
        const auto read = readVarint(header.subspan(at));
        if (!read)
            return std::nullopt;
        at += read->length;
    }
    return fields;
}

std::optional<Record> decodeRecord(Bytes payload) {
    Record record;
    if (!decodeRecordInto(payload, record))
        return std::nullopt;
    return record;
}

}  // namespace tavora::db::file_format
