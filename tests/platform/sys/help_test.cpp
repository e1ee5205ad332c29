/*
 * Feeds HelpFile::parse() a small help text and checks the topics, the contents and the search
 * results built from it. Malformed snippets must raise a basic::Error whose description holds both
 * the cause and the source name passed in. The last tests go through load() with a temporary file,
 * a missing file and the help text in the source tree.
 */
#include "platform/sys/help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/basic/error.h"
#include "support/process_folder.h"

namespace tavora::sys {
namespace {

// The topic before the first @heading produces a contents group with an empty heading. Topic 1000
// refers to 1001 before that one is defined, so a reference can't be judged until the later topics
// have been read.
constexpr const char* kSample = R"(# Sample help text
@topic 10 Before any heading
Loose topic.

@heading Getting started
@topic 1000 Welcome
Tavora keeps your daily intake
and your targets.

- First bullet
  continues here.
- Second bullet
@see 1001

@topic 1001 Recording meals
Record each meal. Food food FOOD.
@heading Reports
@topic 2000 Printing a food report
Reports print on letter paper.
)";

TEST(HelpFile, ReadsTopicsParagraphsAndContents) {
    const auto help = HelpFile::parse(kSample);
    ASSERT_EQ(help.topics().size(), 4u);
    const auto* welcome = help.topic(1000);
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->title, "Welcome");
    // Lines that follow each other are joined by one space, while a blank line or a leading "- "
    // starts a new paragraph. The dash stays in the text.
    EXPECT_EQ(welcome->paragraphs,
              (std::vector<std::string>{"Tavora keeps your daily intake and your targets.",
                                        "- First bullet continues here.", "- Second bullet"}));
    EXPECT_EQ(welcome->seeAlso, std::vector<int>{1001});

    ASSERT_EQ(help.contents().size(), 3u);
    EXPECT_EQ(help.contents()[0].heading, "");
    EXPECT_EQ(help.contents()[0].contextIds, std::vector<int>{10});
    EXPECT_EQ(help.contents()[1].heading, "Getting started");
    EXPECT_EQ(help.contents()[1].contextIds, (std::vector<int>{1000, 1001}));
    EXPECT_EQ(help.contents()[2].contextIds, std::vector<int>{2000});
}

TEST(HelpFile, UnknownContextIdGivesNoTopic) {
    const auto help = HelpFile::parse(kSample);
    EXPECT_EQ(help.topic(999), nullptr);
    EXPECT_EQ(help.topic(-1), nullptr);
}

TEST(HelpFile, SearchNeedsEveryWordAndRanksTitlesFirst) {
    const auto help = HelpFile::parse(kSample);
    struct Case {
        const char* query;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"food", {2000, 1001}},   // title match first, though 1001 has more hits
        {"FOOD record", {1001}},  // case-insensitive, every word needed
        {"letter", {2000}},       // found in the body only
        {"  ", {}},               // nothing asked, nothing found
        {"food nonexistent", {}},
    };
    for (const auto& c : cases) {
        std::vector<int> ids;
        for (const auto& hit : help.search(c.query)) {
            ids.push_back(hit.contextId);
        }
        EXPECT_EQ(ids, c.ids) << c.query;
    }
    const auto hits = help.search("letter");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].title, "Printing a food report");
    EXPECT_EQ(hits[0].excerpt, "Reports print on letter paper.");
}

TEST(HelpFile, MalformedTextIsRejectedWithItsLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"text before any topic\n", "line 1"},
        {"@topic x Title\n", "context id"},
        {"@topic 5\n", "title"},
        {"@topic 5 A\n@topic 5 B\n", "line 2: context id 5 is used twice"},
        {"@topic 5 A\n@bogus\n", "unknown directive"},
        {"@topic 5 A\n@see 6\n", "unknown topic 6"},
        {"@heading\n", "@heading needs a text"},
    };
    for (const auto& c : cases) {
        try {
            HelpFile::parse(c.text, "00-test.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const basic::Error& e) {
            EXPECT_NE(e.description().find(c.message), std::string::npos) << e.description();
            EXPECT_NE(e.description().find("00-test.txt"), std::string::npos);
        }
    }
}

TEST(HelpFile, LoadReadsAFileAndReportsAMissingOne) {
    const auto path = (testsupport::scratchFolder("help_test") / "help_test.hlp");
    // The stream is a temporary that is closed at the end of this statement, so the text is
    // written out before load() opens the file.
    std::ofstream(path) << kSample;
    EXPECT_EQ(HelpFile::load(path).topics().size(), 4u);
    std::filesystem::remove(path);
    try {
        HelpFile::load(path);
        FAIL();
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), basic::err::FileNotFound);
    }
}

TEST(HelpFile, ShippedGeneralTopicsParse) {
    const auto path = std::filesystem::path(TAVORA_SOURCE_DIR) / "data/help/00-general.txt";
    // An error raised here is not caught, so gtest reports a malformed shipped file as a failure
    // of this test.
    const auto help = HelpFile::load(path);
    EXPECT_FALSE(help.topics().empty());
    EXPECT_FALSE(help.search("help").empty());
}

}  // namespace
}  // namespace tavora::sys
