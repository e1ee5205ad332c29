/*
 * Ties a database and a record source to the controls that show the rows. The setters store what
 * to read and report a change, but the rows stay as they were until refresh() runs. refresh() gets
 * the database from database(), opens a new recordset on it and tells the bound controls.
 * recordset() and userMove() work on the rows that refresh() left behind.
 */
#include "platform/ui/data_control.h"

#include <algorithm>

#include "platform/basic/error.h"

namespace tavora::ui {

void DataControl::setDatabaseName(std::string path) {
    external_ = nullptr;
    assign(databaseName_, std::move(path), Property::Data);
}

void DataControl::setDatabase(db::Database* database) {
    external_ = database;
    own_.reset();
    openedName_.clear();
    changed(Property::Data);
}

db::Database& DataControl::database() {
    if (external_ != nullptr) {
        return *external_;
    }
    // A file is opened on first use and again when the name differs from the one last opened. The
    // recordset goes before the database it was read from. openedName_ is set last, so after a
    // failed open own_ is empty and the next call tries again.
    if (!own_ || openedName_ != databaseName_) {
        recordset_.reset();
        own_.reset();
        own_.emplace(db::Database::open(databaseName_, options_));
        openedName_ = databaseName_;
    }
    return *own_;
}

void DataControl::setRecordSource(std::string source, db::Params params) {
    recordSourceParams_ = std::move(params);
    recordSource_ = std::move(source);
    changed(Property::Data);
}

void DataControl::refresh() {
    // The loop runs over a copy, as a control may call addBound() or removeBound() while it is
    // being told.
    for (DataBound* control : std::vector<DataBound*>(bound_)) {
        control->dataRefreshing();
    }
    const auto tellBound = [this] {
        const std::vector<DataBound*> bound = bound_;
        for (DataBound* control : bound) {
            control->dataRefreshed();
        }
    };
    // Dropped before the open, so a failure leaves hasRecordset() false.
    recordset_.reset();
    try {
        db::Database& db = database();
        recordset_.emplace(db.openRecordset(recordSource_, recordsetType_, recordSourceParams_));
    } catch (...) {
        tellBound();  // they show no rows rather than rows of a closed recordset
        throw;
    }
    changed(Property::Data);
    tellBound();
    raise(onReposition);
}

db::Recordset& DataControl::recordset() {
    if (!recordset_) {
        throw basic::Error(91, "Object variable or With block variable not set");
    }
    return *recordset_;
}

bool DataControl::userMove(Move move) {
    if (!isUsable() || !recordset_ || recordset_->recordCount() == 0) {
        return false;
    }
    switch (move) {
        case Move::First:
            recordset_->moveFirst();
            break;
        case Move::Previous:
            recordset_->movePrevious();
            // Previous on the first row runs off the start and is put back on it; Reposition is
            // raised and the result is true all the same.
            if (recordset_->bof()) {
                recordset_->moveFirst();
            }
            break;
        case Move::Next:
            recordset_->moveNext();
            if (recordset_->eof()) {
                recordset_->moveLast();
            }
            break;
        case Move::Last:
            recordset_->moveLast();
            break;
    }
    raise(onReposition);
    return true;
}

void DataControl::addBound(DataBound& bound) {
    // A control added twice is kept once, so refresh() tells it once.
    if (std::find(bound_.begin(), bound_.end(), &bound) == bound_.end()) {
        bound_.push_back(&bound);
    }
}

void DataControl::removeBound(DataBound& bound) {
    std::erase(bound_, &bound);
}

}  // namespace tavora::ui
