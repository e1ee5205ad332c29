#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "platform/sys/help.h"
#include "platform/ui/host.h"

class QKeyEvent;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

namespace tavora::qt {

// The help viewer: the contents on one tab, search on another, and the page
// beside them.  It opens a topic by context id (an unknown id shows the
// contents), the contents, or the search; links between topics and Back
// work as in a browser.  It stands on its own, with no owner window.
class HelpWindow : public QWidget {
  public:
    HelpWindow();

    // Carries out a request of the screens; a help file that cannot be read
    // is reported in the page.
    void open(const ui::HelpRequest& request);

    void showTopic(int contextId);
    void showContents();
    void search(const QString& words);

    QTextBrowser* page() const { return page_; }
    QListWidget* searchResults() const { return results_; }

  protected:
    // Esc closes the viewer, as it does a dialog.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool loadFile(const std::string& file);
    void showPage(const QString& html, int contextId);

    std::string fileName_;
    std::unique_ptr<sys::HelpFile> help_;
    std::vector<int> history_;
    QTabWidget* tabs_;
    QTreeWidget* contents_;
    QLineEdit* query_;
    QListWidget* results_;
    QTextBrowser* page_;
};

}  // namespace tavora::qt
