#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/ui/form.h"

namespace tavora::testsupport {

// Plain windows standing in, in tests, for screens that later parts of the
// program build (the new-profile wizard, the navigators ...): they only
// record that they were opened.
class StandInScreens {
  public:
    ~StandInScreens();
    // Registers stand-ins under these names in the table of screen openers.
    void add(std::initializer_list<const char*> names);
    ui::Form& operator[](const std::string& name) { return *forms_.at(name); }
    bool shown(const std::string& name) const;

  private:
    std::map<std::string, std::unique_ptr<ui::Form>> forms_;
};

}  // namespace tavora::testsupport
