/*
 * Gathers the values for a statement in two separate lists, positional and named, each kept in
 * call order; each method returns the object itself, so calls can be chained.
 */
#include "platform/db/params.h"

namespace tavora::db {

Params& Params::add(basic::Variant value) {
    positional_.push_back(std::move(value));
    return *this;
}

Params& Params::set(std::string name, basic::Variant value) {
    named_.emplace_back(std::move(name), std::move(value));
    return *this;
}

Params& Params::append(const Params& other) {
    positional_.insert(positional_.end(), other.positional_.begin(), other.positional_.end());
    named_.insert(named_.end(), other.named_.begin(), other.named_.end());
    return *this;
}

}  // namespace tavora::db
