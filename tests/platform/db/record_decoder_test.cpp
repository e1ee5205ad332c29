#include "platform/db/repair/record_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

namespace tavora::db::file_format {
namespace {

using Type = FieldValue::Type;

TEST(ReadVarint, ReadsOneToNineBytesAndNothingPastTheEnd) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::optional<std::uint64_t> value;
        std::size_t length;
    };
    const Case cases[] = {
        {{0x00}, 0, 1},
        {{0x7f, 0xff}, 127, 1},
        {{0x81, 0x00}, 128, 2},
        {{0x81, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, (std::uint64_t{1} << 57) + 1, 9},
        {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, ~std::uint64_t{0}, 9},
        {{}, std::nullopt, 0},
        {{0x80}, std::nullopt, 0},
        {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const auto read = readVarint(c.bytes);
        ASSERT_EQ(read.has_value(), c.value.has_value()) << c.bytes.size() << " bytes";
        if (read) {
            EXPECT_EQ(read->value, *c.value);
            EXPECT_EQ(read->length, c.length);
        }
    }
}

TEST(ReadBigEndian, ReadsWithinTheBytesOnly) {
    const std::vector<std::uint8_t> bytes{0x12, 0x34, 0x56, 0x78, 0x9a};
    EXPECT_EQ(readBigEndian(bytes, 0, 2), 0x1234u);
    EXPECT_EQ(readBigEndian(bytes, 1, 4), 0x3456789au);
    EXPECT_EQ(readBigEndian(bytes, 2, 4), std::nullopt);
    EXPECT_EQ(readBigEndian(bytes, 6, 1), std::nullopt);
    EXPECT_EQ(readBigEndian(bytes, static_cast<std::size_t>(-1), 2), std::nullopt);
}

// Records as SQLite writes them: the header size, a serial type per field,
// then the values.  Values of every type are read back; records that do not
// add up to exactly their bytes are none.
TEST(DecodeRecord, ReadsEveryTypeAndRefusesWhatDoesNotAddUp) {
    const std::vector<std::uint8_t> integers{
        0x09, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x08, 0x09,  // header: 9 bytes
        0xff,                                                  // int8 -1
        0x80, 0x00,                                            // int16 -32768
        0x7f, 0xff, 0xff,                                      // int24
        0xff, 0xff, 0xff, 0xfe,                                // int32 -2
        0x01, 0x00, 0x00, 0x00, 0x00, 0x00,                    // int48 2^40
        0x80, 0,    0,    0,    0,    0,    0,    0};          // int64 minimum
    const auto read = decodeRecord(integers);
    ASSERT_TRUE(read);
    const std::vector<std::int64_t> expected{
        -1, -32768, 0x7fffff, -2, std::int64_t{1} << 40, std::numeric_limits<std::int64_t>::min(),
        0,  1};
    ASSERT_EQ(read->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*read)[i].type, Type::Integer) << i;
        EXPECT_EQ((*read)[i].integer, expected[i]) << i;
    }

    const std::vector<std::uint8_t> mixed{0x05, 0x00, 0x07, 0x11, 0x10, 0x3f, 0xf8, 0,   0,
                                          0,    0,    0,    0,    'a',  'b',  0xbe, 0xef};
    const auto values = decodeRecord(mixed);
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 4u);
    EXPECT_EQ((*values)[0].type, Type::Null);
    EXPECT_EQ((*values)[1].type, Type::Real);
    EXPECT_EQ((*values)[1].real, 1.5);
    EXPECT_EQ((*values)[2].type, Type::Text);
    EXPECT_EQ(std::vector<std::uint8_t>((*values)[2].bytes.begin(), (*values)[2].bytes.end()),
              (std::vector<std::uint8_t>{'a', 'b'}));
    EXPECT_EQ((*values)[3].type, Type::Blob);
    EXPECT_EQ((*values)[3].bytes.size(), 2u);

    const std::vector<std::uint8_t> notANumber{0x02, 0x07, 0x7f, 0xf8, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(decodeRecord(notANumber));
    EXPECT_EQ((*decodeRecord(notANumber))[0].type, Type::Null) << "SQLite reads a NaN as Null";

    const std::vector<std::vector<std::uint8_t>> broken{
        {},                        // no header size
        {0x00},                    // a header shorter than its own size
        {0x05, 0x01},              // a header longer than the record
        {0x02, 0x0a},              // a reserved type
        {0x02, 0x0b},              // the other one
        {0x02, 0x04, 0x00},        // an int32 with one byte
        {0x02, 0x01, 0x05, 0x06},  // bytes left over
        {0x02, 0x81, 0x01},        // a type running past the header
        {0x03, 0xff, 0x7f, 'x'},   // text far longer than the record
        {0x0a, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},  // the largest size
    };
    for (const auto& bytes : broken)
        EXPECT_FALSE(decodeRecord(bytes)) << bytes.size() << " bytes";
}

// A record's fields are counted from its header alone, whatever follows it
// (the rest of a payload on overflow pages); a header that does not lie
// within the bytes counts none.
TEST(RecordFieldCount, CountsTheHeadersSerialTypesOnly) {
    const std::vector<std::uint8_t> mixed{0x06, 0x00, 0x07, 0x81, 0x11, 0x10, 0x3f, 0xf8};
    EXPECT_EQ(recordFieldCount(mixed), 4u) << "a two-byte serial type counts once";
    EXPECT_EQ(recordFieldCount(Bytes(mixed).first(6)), 4u) << "the values need not be there";
    EXPECT_FALSE(recordFieldCount(Bytes(mixed).first(5))) << "the header cut short";
    EXPECT_EQ(recordFieldCount(std::vector<std::uint8_t>{0x01}), 0u);
    EXPECT_FALSE(recordFieldCount(std::vector<std::uint8_t>{0x03, 0x00, 0x81}))
        << "a serial type running past the header";
    EXPECT_FALSE(recordFieldCount(std::vector<std::uint8_t>{}));
}

// Records of every kind of field, well formed, then damaged byte by byte
// (a byte of one of them each, the bytes `seed` draws).
std::vector<std::vector<std::uint8_t>> recordsWholeAndDamaged(unsigned seed) {
    std::vector<std::vector<std::uint8_t>> records{
        {0x09, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x08, 0x09, 0xff, 0x80, 0x00, 0x7f, 0xff,
         0xff, 0xff, 0xff, 0xff, 0xfe, 0x01, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0},
        {0x05, 0x00, 0x07, 0x11, 0x10, 0x3f, 0xf8, 0, 0, 0, 0, 0, 0, 'a', 'b', 0xbe, 0xef},
        {0x03, 0x07, 0x07, 0x7f, 0xf8, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0},  // a NaN
        {0x04, 0x81, 0x01, 0x00, 'x', 'y', 'z'},  // a two-byte serial type
        {0x01},
    };
    std::mt19937 random(seed);
    for (std::size_t i = 0, whole = records.size(); i < 400; ++i) {
        auto damaged = records[i % whole];
        damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        records.push_back(std::move(damaged));
    }
    return records;
}

// The kinds read without the values are those decodeFieldKindsInto gives,
// with its answer, for every record, whole or with its values cut off (the
// rest on overflow pages), well formed or damaged byte by byte.
TEST(FieldKindsInto, GivesTheKindsAndAnswerOfDecodingTheFields) {
    const auto records = recordsWholeAndDamaged(5309);
    Record record;
    for (const auto& bytes : records)
        for (std::size_t kept = 0; kept <= bytes.size(); ++kept) {
            const Bytes payload = Bytes(bytes).first(kept);
            std::vector<std::uint8_t> kinds(kept);
            const bool decoded = decodeFieldKindsInto(payload, bytes.size(), record);
            const auto fields = fieldKindsInto(payload, bytes.size(), kinds.data());
            ASSERT_EQ(fields.has_value(), decoded)
                << bytes.size() << " bytes, " << kept << " on the page";
            if (!decoded)
                continue;
            ASSERT_EQ(*fields, record.size());
            for (std::size_t field = 0; field < *fields; ++field)
                EXPECT_EQ(static_cast<Type>(kinds[field]), record[field].type) << field;
        }
}

// The values read of the fields asked for are those decodeFieldKindsInto
// reads, each at its field's place, for every record that reads, whole or
// with its values cut off; none when a field asked for lies past the bytes
// given or past the record's last field.  Fields not asked for are left as
// they were.
TEST(FieldValuesInto, ReadsTheFieldsAskedForAsDecodingTheRecordDoes) {
    const auto records = recordsWholeAndDamaged(1187);
    const std::vector<std::vector<std::uint32_t>> asked{
        {}, {0}, {1}, {0, 1}, {1, 3}, {0, 2, 4}, {3, 7}, {7}, {0, 1, 2, 3, 4, 5, 6, 7}, {8},
    };
    const FieldValue untouched{Type::Blob, 77, 7.5, {}};
    Record record;
    std::size_t read = 0;
    for (const auto& bytes : records)
        for (std::size_t kept = 0; kept <= bytes.size(); ++kept) {
            const Bytes payload = Bytes(bytes).first(kept);
            if (!decodeFieldKindsInto(payload, bytes.size(), record))
                continue;
            for (const auto& fields : asked) {
                std::vector<FieldValue> values(9, untouched);
                const bool whole = std::all_of(fields.begin(), fields.end(), [&](auto field) {
                    return field < record.size() && record.hasValue(field);
                });
                ASSERT_EQ(fieldValuesInto(payload, fields, values.data()), whole)
                    << bytes.size() << " bytes, " << kept << " on the page";
                if (!whole)
                    continue;
                read += fields.size();
                for (std::size_t field = 0; field < values.size(); ++field) {
                    const bool isAsked =
                        std::find(fields.begin(), fields.end(), field) != fields.end();
                    const FieldValue& expected = isAsked ? record[field] : untouched;
                    EXPECT_EQ(values[field].type, expected.type) << field;
                    EXPECT_EQ(values[field].integer, expected.integer) << field;
                    EXPECT_EQ(values[field].real, expected.real) << field;
                    EXPECT_TRUE(std::ranges::equal(values[field].bytes, expected.bytes)) << field;
                }
            }
        }
    EXPECT_GT(read, 1000u);  // the cases read values, not only refused them
}

}  // namespace
}  // namespace tavora::db::file_format
