#pragma once

#include "platform/db/repair/judged_rows.h"

namespace tavora::db::judging {

// A row of a page no tree reaches that one table's indexes name, with the
// table and key.
struct Claim {
    std::size_t table;
    IndexWitness::Key key;
    file_format::PageRow row;
};

// The claims in the order their rows were read.
using KeyClaims = file_format::LargeVector<Claim>;

// A key that rows of pages no tree reaches claim goes to them when they
// are one row (or copies of it); otherwise which is right is not known, and
// each is set aside.  The rows placed keep the order they were read in.
void settleClaims(const KeyClaims& claims, JudgedRows& judged);

}  // namespace tavora::db::judging
