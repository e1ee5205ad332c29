#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tavora::sys {

// One page of the help file, reached by its numeric context id.
struct HelpTopic {
    int contextId = 0;
    std::string title;
    std::vector<std::string> paragraphs;  // a paragraph starting "- " is a bullet item
    std::vector<int> seeAlso;             // context ids of related topics
};

// A group of the contents list: a heading and its topics in file order.
struct HelpSection {
    std::string heading;
    std::vector<int> contextIds;
};

struct HelpSearchHit {
    int contextId = 0;
    std::string title;
    std::string excerpt;  // the start of the first paragraph that matched, or of the topic
};

// The help file: plain UTF-8 text, one topic after another.
//
//   # a comment line (ignored anywhere)
//   @heading Starting Tavora        starts a group of the contents list
//   @topic 1000 Welcome to Tavora   starts a topic: context id, then title
//   Body lines.  Consecutive lines join into one paragraph; a blank line ends
//   it; a line starting "- " is a bullet item of its own.
//   @see 1001 1002                  related topics, listed under the body
//
// Topics before the first @heading go into a group without a heading.
// Context ids are whole numbers and unique within the file.
class HelpFile {
  public:
    struct Source {
        std::string name;  // shown in error messages
        std::string_view text;
    };

    // Reads help text; a malformed line raises basic::Error naming the source
    // and the line number.
    static HelpFile parse(std::string_view text, std::string_view sourceName = "help");
    // Reads several sources as one file (ids unique across all of them).
    static HelpFile parse(const std::vector<Source>& sources);
    // Reads a help file from disk (error 53 when it is missing).
    static HelpFile load(const std::filesystem::path& path);

    const std::vector<HelpTopic>& topics() const { return topics_; }
    const std::vector<HelpSection>& contents() const { return contents_; }

    // The topic with this context id, or nullptr: the viewer then shows the contents.
    const HelpTopic* topic(int contextId) const;

    // Topics containing every word of `query` (case-insensitive, in title or
    // text); title matches first, then by how often the words occur, then in
    // file order.  An empty query finds nothing.
    std::vector<HelpSearchHit> search(std::string_view query) const;

  private:
    std::vector<HelpTopic> topics_;
    std::vector<HelpSection> contents_;
};

}  // namespace tavora::sys
