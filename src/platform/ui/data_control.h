#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/captioned.h"

namespace tavora::ui {

// A control that shows a data control's rows and hears when they are read
// anew.
class DataBound {
  public:
    // The rows are about to be read anew: what waits to be written to the
    // rows read so far is written now, while they are still there.
    virtual void dataRefreshing() {}
    virtual void dataRefreshed() = 0;

  protected:
    ~DataBound() = default;
};

// A data binding: a database (a file it opens itself, or one the program has
// open) and a record source (a table name or a query).  refresh() reads the
// rows into its recordset and tells the bound controls.
class DataControl : public Captioned<Control> {
  public:
    explicit DataControl(const ControlInit& init) : Captioned(init, ControlKind::DataControl) {}
    bool canFocus() const override { return false; }

    const std::string& databaseName() const { return databaseName_; }
    void setDatabaseName(std::string path);  // opened on the next refresh
    // Uses a database the program keeps open (not owned) instead of a file.
    void setDatabase(db::Database* database);
    const std::string& recordSource() const { return recordSource_; }
    void setRecordSource(std::string source) {
        recordSourceParams_ = {};
        assign(recordSource_, std::move(source), Property::Data);
    }
    // A query with "?" placeholders and the values bound to them.
    void setRecordSource(std::string source, db::Params params);
    const db::Params& recordSourceParams() const { return recordSourceParams_; }
    db::RecordsetType recordsetType() const { return recordsetType_; }
    void setRecordsetType(db::RecordsetType type) { recordsetType_ = type; }
    db::OpenOptions& options() { return options_; }  // read-only, exclusive, connect

    // Opens the database when needed, runs the record source and moves to
    // its first row; then Reposition and the bound controls follow.  The
    // bound controls first write what waits for the rows read so far.
    void refresh();
    bool hasRecordset() const { return recordset_.has_value(); }
    // The rows of the last refresh; error 91 before the first.
    db::Recordset& recordset();

    std::function<void()> onReposition;

    // The user pressed one of the arrows: first, previous, next, last.
    enum class Move { First, Previous, Next, Last };
    bool userMove(Move move);

    void addBound(DataBound& bound);
    void removeBound(DataBound& bound);

  private:
    db::Database& database();

    std::string databaseName_;
    std::string openedName_;
    std::optional<db::Database> own_;
    db::Database* external_ = nullptr;
    std::string recordSource_;
    db::Params recordSourceParams_;
    db::RecordsetType recordsetType_ = db::RecordsetType::Dynaset;
    db::OpenOptions options_;
    std::optional<db::Recordset> recordset_;
    std::vector<DataBound*> bound_;
};

}  // namespace tavora::ui
