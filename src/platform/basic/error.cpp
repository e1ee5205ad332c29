/*
 * Builds numbered errors and supplies the texts that go with the numbers. An error made from a
 * number alone looks its description up in a fixed table and hands it to the two-argument
 * constructor, so both ways fill the same fields and the same what() text. A number that is not in
 * the table still gives a complete error, with a general description.
 */
#include "platform/basic/error.h"

#include <map>

namespace tavora::basic {

namespace {
std::string composeWhat(int number, const std::string& description) {
    return "Error " + std::to_string(number) + ": " + description;
}
}  // namespace

// The base class is initialised before the members, so composeWhat reads description while it is
// still whole; only afterwards is the string moved into description_.
Error::Error(int number, std::string description)
    : std::runtime_error(composeWhat(number, description)),
      number_(number),
      description_(std::move(description)) {}

Error::Error(int number) : Error(number, standardDescription(number)) {}

std::string standardDescription(int number) {
    // Built on the first call and reused by later ones. A number can hold one text only:
    // FormNotFound and SettingTooLong are both 2176, so either one gives the text listed under
    // SettingTooLong.
    static const std::map<int, std::string> descriptions = {
        {err::InvalidProcedureCall, "Invalid procedure call or argument"},
        {err::Overflow, "Overflow"},
        {err::SubscriptOutOfRange, "Subscript out of range"},
        {err::DivisionByZero, "Division by zero"},
        {err::TypeMismatch, "Type mismatch"},
        {err::FileNotFound, "File not found"},
        {err::PermissionDenied, "Permission denied"},
        {err::PathFileAccessError, "Path/File access error"},
        {err::PathNotFound, "Path not found"},
        {err::InvalidUseOfNull, "Invalid use of Null"},
        {err::InvalidFileFormat, "Invalid file format"},
        {err::PrinterError, "Printer error"},
        {err::SettingTooLong, "The setting for this property is too long."},
        {err::NoCurrentRecord, "No current record."},
        {err::DuplicateKey,
         "The changes you requested to the table were not successful because they would create "
         "duplicate values in the index, primary key, or relationship."},
        {err::CannotOpenFile, "Couldn't find file."},
        {err::NotEnoughSpace, "Not enough space on disk."},
        {err::DatabaseLocked, "Couldn't use the file; file already in use."},
        {err::DatabaseDamaged,
         "Can't open database. It may not be a database that your application "
         "recognizes, or the file may be corrupt."},
        {err::CannotWrite, "Couldn't open the file; it is read-only or in use."},
        {err::ItemNotFound, "Item not found in this collection."},
        {err::FieldNotUpdatable, "Cannot update. Database or object is read-only."},
        {err::NoFoodCodes, "No FoodCodes available"},
    };
    auto it = descriptions.find(number);
    return it != descriptions.end() ? it->second : "Application-defined or object-defined error";
}

}  // namespace tavora::basic
