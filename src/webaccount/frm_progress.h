#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/text_box.h"

namespace tavora::webaccount {

// The transfer window: the state of a download or delete request, the
// downloaded text, and a button to delete that data on the server.  It stays
// loaded (shown or hidden) until the user closes it.
class frmProgress : public ui::Form {
  public:
    frmProgress();

    ui::Label& lblConnecting = add<ui::Label>("lblConnecting");
    ui::TextBox& txtScratchPad = add<ui::TextBox>("txtScratchPad");
    ui::CommandButton& Done = add<ui::CommandButton>("Done");
    ui::CommandButton& Delete = add<ui::CommandButton>("Delete");

    // The web account's re-entry guard: true while a sign-up, download or
    // delete request runs.  It outlives the window, which the user may close
    // while a request runs.
    static inline bool SocketEngaged = false;

    // "CONNECTING", "DELETING", "DATA_ARRIVED" or "DELETE_SUCCESSFUL": the
    // state line; the window is shown in every case.
    void SetState(const std::string& Mode);
    // Ends a transfer: cancels the running request and hides the window.
    void CleanUp();
    // Back to the state line of arrived data, keeping the text: after a
    // delete the server did not carry out.
    void ShowConnected();

    // Sets SocketEngaged for the life of a scope, also when it is left by
    // an exception.
    class Engaged {
      public:
        Engaged() { SocketEngaged = true; }
        ~Engaged() { SocketEngaged = false; }
        Engaged(const Engaged&) = delete;
        Engaged& operator=(const Engaged&) = delete;
    };

    // The profile whose data the window shows (0: none yet).
    std::int32_t dataOwner() const { return dataOwner_; }
    void setDataOwner(std::int32_t userId) { dataOwner_ = userId; }

    void Form_Load();
    void Form_Unload();
    void Delete_Click();
    void Done_Click();

  private:
    std::int32_t dataOwner_ = 0;
};

}  // namespace tavora::webaccount
