#pragma once

#include <stdexcept>
#include <string>

namespace tavora::basic {

// Error numbers that callers branch on.  The numbering follows the runtime and
// database engine the screens were first written against, so that messages such
// as "Error # 3021 ..." read the same.
namespace err {
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int FileNotFound = 53;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int InvalidFileFormat = 321;
inline constexpr int InvalidPropertyValue = 380;
inline constexpr int MethodNotApplicable = 444;
inline constexpr int PrinterError = 482;
inline constexpr int FormNotFound = 2176;
inline constexpr int SettingTooLong = 2176;  // a property text longer than its limit
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;
inline constexpr int CannotOpenFile = 3024;
inline constexpr int NotEnoughSpace = 3026;
inline constexpr int DatabaseLocked = 3045;
inline constexpr int DatabaseDamaged = 3049;
inline constexpr int CannotWrite = 3051;
inline constexpr int SyntaxError = 3075;
inline constexpr int SyntaxErrorInQuery = 3078;
inline constexpr int ItemNotFound = 3265;
inline constexpr int FieldNotUpdatable = 3027;
inline constexpr int NoPopupDays = 9002;
inline constexpr int NoFoodCodes = 9011;
inline constexpr int NoDataFound = 30434;
}  // namespace err

// A numbered error: the number callers branch on and the description shown to
// the user ("Error # " + number + description ...).
class Error : public std::runtime_error {
  public:
    Error(int number, std::string description);
    explicit Error(int number);  // with the standard description of that number

    int number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }

  private:
    int number_;
    std::string description_;
};

// Thrown to end the program once the user has been told why (a fatal error
// dialog).  The event dispatch ends the program with exitCode instead of
// reporting an error; nothing else may swallow it.
struct ProgramEnd {
    int exitCode = 1;
};

// The standard description of a numbered error ("No current record." ...);
// "Application-defined or object-defined error" for numbers without one.
std::string standardDescription(int number);

}  // namespace tavora::basic
