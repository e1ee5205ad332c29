#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/basic/variant.h"

namespace tavora::db {

// One named statement parameter: {"code", 1234} binds ":code" (or "@code",
// "$code"; a name may also be given with its prefix).
class NamedValue {
  public:
    NamedValue(std::string name, basic::Variant value)
        : name_(std::move(name)), value_(std::move(value)) {}
    const std::string& name() const { return name_; }
    const basic::Variant& value() const { return value_; }

  private:
    std::string name_;
    basic::Variant value_;
};

// The values bound to a statement's parameters, positional ("?") or named.
//   db.execute("DELETE FROM Favorites WHERE UserID = ? AND FoodCode = ?", {user, code});
//   db.execute("UPDATE Meals SET MealDesc = :d WHERE MealID = :id", {{"d", text}, {"id", 3}});
// User text always travels this way, never inside the SQL text.
class Params {
  public:
    Params() = default;
    Params(std::initializer_list<basic::Variant> positional) : positional_(positional) {}
    Params(std::initializer_list<NamedValue> named) : named_(named) {}
    explicit Params(std::vector<basic::Variant> positional) : positional_(std::move(positional)) {}

    Params& add(basic::Variant value);
    Params& set(std::string name, basic::Variant value);
    Params& append(const Params& other);

    const std::vector<basic::Variant>& positional() const { return positional_; }
    const std::vector<NamedValue>& named() const { return named_; }
    bool empty() const { return positional_.empty() && named_.empty(); }

  private:
    std::vector<basic::Variant> positional_;
    std::vector<NamedValue> named_;
};

}  // namespace tavora::db
