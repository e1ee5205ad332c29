/*
 * Reads help texts written in a small line-based markup and searches them. HelpFile::parse feeds
 * each source line by line to one HelpParser, which collects topics, their paragraphs and the
 * sections of the contents, and hands them over in finish. Topic ids are shared by all sources, so
 * references may cross from one source to another. Errors in the markup raise basic::Error with
 * the source's name. Searching works on lowered copies of the text and returns ranked hits with
 * excerpts in the original spelling.
 */
#include "platform/sys/help.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

#include "platform/basic/error.h"
#include "platform/sys/whole_file.h"

namespace tavora::sys {

namespace {

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Only ASCII letters change, so the bytes of UTF-8 sequences stay as they are and the length is
// the same.
std::string lowered(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return out;
}

// The whole word must be a number that fits an int and is not negative: "12" passes, "12a", "-1"
// and an empty word do not.
bool readContextId(std::string_view word, int& id) {
    const auto* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, id);
    return ec == std::errc() && ptr == end && id >= 0;
}

std::vector<std::string_view> splitWords(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t pos = 0;
    while (pos < s.size()) {
        const auto start = s.find_first_not_of(" \t", pos);
        if (start == std::string_view::npos) {
            break;
        }
        const auto end = std::min(s.find_first_of(" \t", start), s.size());
        words.push_back(s.substr(start, end - start));
        pos = end;
    }
    return words;
}

// Counts without overlap: "aa" occurs twice in "aaaa". The needle must not be empty, or the
// position would never advance; search passes words from splitWords, which are never empty.
std::size_t countOccurrences(const std::string& haystack, const std::string& needle) {
    std::size_t count = 0;
    for (auto pos = haystack.find(needle); pos != std::string::npos;
         pos = haystack.find(needle, pos + needle.size())) {
        ++count;
    }
    return count;
}

std::string excerptOf(const std::string& paragraph) {
    constexpr std::size_t kLength = 120;
    if (paragraph.size() <= kLength) {
        return paragraph;
    }
    // Cuts at the last space at or before byte 120, so that a word stays whole. Text without such
    // a space is cut at byte 120 itself.
    auto cut = paragraph.rfind(' ', kLength);
    if (cut == std::string::npos) {
        cut = kLength;
    }
    // Never cut inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(paragraph[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return paragraph.substr(0, cut) + " ...";
}

// A state machine over lines: text gathers in paragraph_ until something ends the paragraph, and
// then goes to the last topic begun. Call source before the lines of each source, and finish once
// at the end.
class HelpParser {
  public:
    void source(std::string_view name) {
        // The pending paragraph belongs to the previous source's last topic, so it must be stored
        // before inTopic_ is cleared. Text in the new source then needs a @topic of its own first.
        endParagraph();
        sourceName_ = name;
        inTopic_ = false;
    }

    void line(std::string_view raw, int number) {
        lineNumber_ = number;
        const auto text = trim(raw);
        if (!text.empty() && text.front() == '#') {
            // A comment line does not end a paragraph: the text lines before and after it are
            // joined.
            return;
        }
        if (!text.empty() && text.front() == '@') {
            directive(text);
            return;
        }
        if (text.empty()) {
            endParagraph();
            return;
        }
        if (!inTopic_) {
            fail("text outside a topic");
        }
        // A list item starts a paragraph of its own, even without an empty line before it. Lines
        // that follow without a dash are joined to the item by a space.
        if (text.starts_with("- ")) {
            endParagraph();
        }
        if (!paragraph_.empty()) {
            paragraph_ += ' ';
        }
        paragraph_ += text;
    }

    void finish(std::vector<HelpTopic>& topics, std::vector<HelpSection>& contents) {
        endParagraph();
        topics = std::move(topics_);
        contents = std::move(contents_);
        // References can be checked only now, when the topics of all sources are known; a topic
        // may therefore refer to one that comes later. topicSource_ names the source to blame,
        // since sourceName_ has moved on to the last one.
        for (const auto& topic : topics) {
            for (int id : topic.seeAlso) {
                if (ids_.count(id) == 0) {
                    throw basic::Error(basic::err::InvalidFileFormat,
                                       topicSource_[topic.contextId] + ": topic " +
                                           std::to_string(topic.contextId) +
                                           " refers to unknown topic " + std::to_string(id));
                }
            }
        }
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw basic::Error(basic::err::InvalidFileFormat,
                           sourceName_ + " line " + std::to_string(lineNumber_) + ": " + what);
    }

    void directive(std::string_view text) {
        const auto space = text.find_first_of(" \t");
        const auto name = text.substr(0, space);
        const auto rest =
            space == std::string_view::npos ? std::string_view{} : trim(text.substr(space));
        if (name == "@heading") {
            endParagraph();
            if (rest.empty()) {
                fail("@heading needs a text");
            }
            contents_.push_back({std::string(rest), {}});
        } else if (name == "@topic") {
            startTopic(rest);
        } else if (name == "@see") {
            if (!inTopic_) {
                fail("@see outside a topic");
            }
            // Several ids may stand on one line, and a further @see adds to the list. The
            // paragraph being gathered stays open.
            for (auto word : splitWords(rest)) {
                int id = 0;
                if (!readContextId(word, id)) {
                    fail("@see needs context ids");
                }
                topics_.back().seeAlso.push_back(id);
            }
        } else {
            fail("unknown directive " + std::string(name));
        }
    }

    void startTopic(std::string_view rest) {
        // Must come before the new topic is added, because endParagraph stores the text in the
        // last of topics_. For "@topic 12 Opening a file", `rest` is "12 Opening a file", which
        // gives id 12 and the title "Opening a file".
        endParagraph();
        const auto space = rest.find_first_of(" \t");
        int id = 0;
        if (!readContextId(rest.substr(0, space), id)) {
            fail("@topic needs a context id");
        }
        const auto title =
            space == std::string_view::npos ? std::string_view{} : trim(rest.substr(space));
        if (title.empty()) {
            fail("@topic needs a title");
        }
        // The set spans all sources, so an id used in one source cannot be used again in another.
        if (!ids_.insert(id).second) {
            fail("context id " + std::to_string(id) + " is used twice");
        }
        topics_.push_back({id, std::string(title), {}, {}});
        topicSource_[id] = sourceName_;
        inTopic_ = true;
        // Topics that come before any @heading go into a section with no heading text. A new
        // source does not start a section: its topics continue the last one until it has a
        // @heading.
        if (contents_.empty()) {
            contents_.push_back({});
        }
        contents_.back().contextIds.push_back(id);
    }

    void endParagraph() {
        if (!paragraph_.empty() && inTopic_) {
            topics_.back().paragraphs.push_back(std::move(paragraph_));
        }
        // Also needed after the move above, which leaves the string in an unspecified state.
        paragraph_.clear();
    }

    std::string sourceName_;
    int lineNumber_ = 0;
    std::vector<HelpTopic> topics_;
    std::vector<HelpSection> contents_;
    std::set<int> ids_;
    std::map<int, std::string> topicSource_;
    bool inTopic_ = false;  // the last of topics_ takes the text
    std::string paragraph_;
};

}  // namespace

HelpFile HelpFile::parse(std::string_view text, std::string_view sourceName) {
    return parse({{std::string(sourceName), text}});
}

HelpFile HelpFile::parse(const std::vector<Source>& sources) {
    HelpParser parser;
    for (const auto& source : sources) {
        parser.source(source.name);
        int number = 0;
        std::size_t pos = 0;
        const auto text = source.text;
        // The `<=` passes on the empty piece after a final newline too: "a\n" gives the lines "a"
        // and "". Line numbers start at 1 again in each source, to match what fail reports.
        while (pos <= text.size()) {
            const auto end = std::min(text.find('\n', pos), text.size());
            parser.line(text.substr(pos, end - pos), ++number);
            pos = end + 1;
        }
    }
    HelpFile file;
    parser.finish(file.topics_, file.contents_);
    return file;
}

HelpFile HelpFile::load(const std::filesystem::path& path) {
    return parse(readWholeFile(path), path.filename().string());
}

// The pointer refers into this object's own topics, so it must not outlive them; an unknown id
// gives null.
const HelpTopic* HelpFile::topic(int contextId) const {
    auto it = std::find_if(topics_.begin(), topics_.end(),
                           [contextId](const HelpTopic& t) { return t.contextId == contextId; });
    return it == topics_.end() ? nullptr : &*it;
}

// A topic is a hit only if every word of the query occurs in its title or paragraphs, in any order
// and also as part of a longer word. A query without words finds nothing.
std::vector<HelpSearchHit> HelpFile::search(std::string_view query) const {
    std::vector<std::string> words;
    for (auto word : splitWords(query)) {
        words.push_back(lowered(word));
    }
    if (words.empty()) {
        return {};
    }
    struct Scored {
        bool inTitle;
        std::size_t occurrences;
        std::size_t order;
        HelpSearchHit hit;
    };
    std::vector<Scored> found;
    for (std::size_t order = 0; order < topics_.size(); ++order) {
        const auto& topic = topics_[order];
        const auto title = lowered(topic.title);
        std::vector<std::string> paragraphs;
        for (const auto& p : topic.paragraphs) {
            paragraphs.push_back(lowered(p));
        }
        bool all = true;
        bool inTitle = false;
        std::size_t occurrences = 0;
        for (const auto& word : words) {
            std::size_t here = countOccurrences(title, word);
            // One word in the title is enough to rank the topic among the title hits.
            inTitle = inTitle || here > 0;
            for (const auto& p : paragraphs) {
                here += countOccurrences(p, word);
            }
            all = all && here > 0;
            occurrences += here;
        }
        if (!all) {
            continue;
        }
        std::string excerpt;
        // The excerpt is chosen by the first query word alone. The lowered paragraphs have the
        // same indexes as the originals, so the match is found in one and the text taken from the
        // other.
        for (std::size_t i = 0; i < paragraphs.size() && excerpt.empty(); ++i) {
            if (paragraphs[i].find(words.front()) != std::string::npos) {
                excerpt = excerptOf(topic.paragraphs[i]);
            }
        }
        // Reached when the first word stands only in the title: the topic's opening paragraph
        // serves instead.
        if (excerpt.empty() && !topic.paragraphs.empty()) {
            excerpt = excerptOf(topic.paragraphs.front());
        }
        found.push_back({inTitle, occurrences, order, {topic.contextId, topic.title, excerpt}});
    }
    // Title hits come first, then the higher count, then the order in the help text. A title hit
    // with 1 occurrence thus precedes a topic with 9 in its paragraphs only.
    std::stable_sort(found.begin(), found.end(), [](const Scored& a, const Scored& b) {
        if (a.inTitle != b.inTitle) {
            return a.inTitle;
        }
        if (a.occurrences != b.occurrences) {
            return a.occurrences > b.occurrences;
        }
        return a.order < b.order;
    });
    std::vector<HelpSearchHit> hits;
    for (auto& s : found) {
        hits.push_back(std::move(s.hit));
    }
    return hits;
}

}  // namespace tavora::sys
