/*
 * Reads single fields of the shared profile cursor at the moment of the call, so nothing has to be
 * refreshed when the cursor moves.
 */
#include "shell/shared_state.h"

#include <string_view>

#include "platform/basic/error.h"

namespace tavora::shell {

namespace {

basic::Variant profileCursorField(std::string_view name) {
    if (!gUserProfile2Rs || !gUserProfile2Rs->isOpen()) {
        return {};
    }
    const auto& cursor = *gUserProfile2Rs;
    // The test for a current row is skipped while an edit mode is on.
    if (cursor.editMode() == db::EditMode::None && !cursor.hasCurrent()) {
        throw basic::Error(basic::err::NoCurrentRecord);
    }
    return cursor.field(name);
}

}  // namespace

basic::Variant gTargetCal() {
    return profileCursorField("TargetCal");
}

basic::Variant gWeight() {
    return profileCursorField("Weight");
}

basic::Variant gTargetHR() {
    return profileCursorField("TargetHR");
}

}  // namespace tavora::shell
