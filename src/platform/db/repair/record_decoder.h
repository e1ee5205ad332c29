#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

// The numbers and records of SQLite's file format, read from bytes that may
// be damaged: every length is checked against the bytes given, and what does
// not add up is "none", never a read past the end.
namespace tavora::db::file_format {

using Bytes = std::span<const std::uint8_t>;

// A variable-length integer: one to nine bytes, seven bits a byte with the
// high bit set on all but the last; a ninth byte gives all its eight bits.
struct Varint {
    std::uint64_t value = 0;
    std::size_t length = 0;  // bytes it took
};
std::optional<Varint> readVarint(Bytes bytes);

// A big-endian whole number of `width` bytes (1 to 4) at `offset`; none when
// it does not lie within the bytes.
std::optional<std::uint32_t> readBigEndian(Bytes bytes, std::size_t offset, std::size_t width);

// The file's first 100 bytes: its header, which starts with these 16.
inline constexpr std::size_t kFileHeaderSize = 100;
inline constexpr std::uint8_t kMagic[] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                          'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
// The 4-byte field of the header (or of a page) at `offset`; 0 when the
// bytes end before it.
inline std::uint32_t headerField(Bytes bytes, std::size_t offset) {
    return readBigEndian(bytes, offset, 4).value_or(0);
}

// One field of a record.  Text and blob bytes point into the record's bytes;
// text is in the database's text encoding.
struct FieldValue {
    enum class Type { Null, Integer, Real, Text, Blob };
    Type type = Type::Null;
    std::int64_t integer = 0;
    double real = 0;
    Bytes bytes;
};
struct Record : std::vector<FieldValue> {
    // The bytes its values point into when they were put together for it
    // (from a payload's overflow pages): held while it, or a copy, lives.
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    // The fields from this one on have their kind alone, their values
    // unread (see decodeFieldKindsInto).
    std::size_t valuesRead = std::numeric_limits<std::size_t>::max();

    bool hasValue(std::size_t field) const { return field < valuesRead; }
};

// The fields of a record (header size, serial types, then the values); none
// unless the bytes are exactly one well-formed record.
std::optional<Record> decodeRecord(Bytes payload);
// The same into `record`, whose room is used again; false when the bytes are
// not one record.
bool decodeRecordInto(Bytes payload, Record& record);
// The fields of a record of `size` bytes, of which `payload` holds the
// first: a field whose bytes lie past them gets its kind alone (no value,
// and a stored NaN, which SQLite reads as Null, taken as a real).  The
// same checks as decodeRecordInto's, on the field sizes.
bool decodeFieldKindsInto(Bytes payload, std::uint64_t size, Record& record);

// The values of the fields `fields` lists, in ascending order, of a record
// that reads (fieldKindsInto reads it), of which `payload` holds the first
// bytes, each into `values` at its field's place: the fields past the last
// listed are not walked.  False when one of them lies past the bytes given,
// or the record has fewer fields.
bool fieldValuesInto(Bytes payload, std::span<const std::uint32_t> fields, FieldValue* values);

// The kinds of value of the fields of a record of `size` bytes, of which
// `payload` holds the first, a FieldValue::Type a byte, into `kinds` (room
// for as many as the bytes of its header): how many fields it has, with the
// kinds decodeFieldKindsInto gives, and none where it gives false, without
// putting the values together (but a real's on the page: SQLite reads a
// stored NaN as Null).  Records are read several times to tell whose they
// are; their kinds are read once.
std::optional<std::size_t> fieldKindsInto(Bytes payload, std::uint64_t size, std::uint8_t* kinds);

// The fields a record's header names, read from the first bytes of its
// payload (the values are not read); none when the header does not lie
// within them.
std::optional<std::size_t> recordFieldCount(Bytes payloadStart);

}  // namespace tavora::db::file_format
