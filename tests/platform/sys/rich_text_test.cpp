/*
 * Parses RTF held in strings and checks the resulting paragraphs, runs and styles, or just the
 * plain text. One larger document covers formatting, while tables of short inputs cover damaged
 * markup and Unicode units. The last two tests load from disk: a shipped document, checked for a
 * few features and not for its exact text, and a path that must be reported as not found.
 */
#include "platform/sys/rich_text.h"

#include <gtest/gtest.h>

#include "platform/basic/error.h"

namespace tavora::sys {
namespace {

// The color table starts with an empty entry, so \cf1 is the red one. The second list paragraph
// sets no indents and must inherit those of the first, as no \pard comes between. One space after
// a control word ends that word and is not text, hence the two spaces before "and".
constexpr const char* kDocument =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}})"
    R"({\colortbl ;\red255\green0\blue0;\red0\green0\blue128;})"
    R"({\*\generator Tavora;}{\info{\title Sample}})"
    "\\pard\\qc\\fs32\\b Title\\b0\\par\n"
    "\\pard\\fs20 Plain \\i slanted\\i0 , \\ul under\\ulnone  and \\cf1 red\\cf0 .\\tab "
    "Tabbed\\par\n"
    "{\\pntext\\f0\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf0{\\pntxtb\\'B7}}\\fi-360\\li720 First\\par\n"
    "{\\pntext\\f0\\'B7\\tab}Second\\par\n"
    "\\pard{\\f1 Serif} caf\\'e9 \\u8364? \\{x\\}\\line next\\par\n"
    "}";

TEST(RichText, ReadsParagraphsStylesAndBullets) {
    const auto doc = parseRichText(kDocument);
    ASSERT_EQ(doc.paragraphs.size(), 5u);

    const auto& title = doc.paragraphs[0];
    EXPECT_EQ(title.alignment, ParagraphAlignment::Center);
    ASSERT_EQ(title.runs.size(), 1u);
    EXPECT_EQ(title.runs[0].text, "Title");
    EXPECT_TRUE(title.runs[0].style.bold);
    // \fs counts half-points: \fs32 gives 32 / 2 = 16 points, and \fs20 in the next paragraph
    // gives 10.
    EXPECT_EQ(title.runs[0].style.pointSize, 16.0);
    EXPECT_EQ(title.runs[0].style.fontName, "Arial");

    const auto& body = doc.paragraphs[1];
    EXPECT_EQ(body.alignment, ParagraphAlignment::Left);
    EXPECT_FALSE(body.bullet);
    EXPECT_EQ(body.plainText(), "Plain slanted, under and red.\tTabbed");
    struct Expected {
        const char* text;
        bool italic;
        bool underline;
        RgbColor color;
    };
    // A run ends where the style changes, so the full stop, the tab and "Tabbed" form one run. {}
    // is the default color, which \cf0 goes back to.
    const Expected runs[] = {{"Plain ", false, false, {}},   {"slanted", true, false, {}},
                             {", ", false, false, {}},       {"under", false, true, {}},
                             {" and ", false, false, {}},    {"red", false, false, {255, 0, 0}},
                             {".\tTabbed", false, false, {}}};
    ASSERT_EQ(body.runs.size(), std::size(runs));
    for (std::size_t i = 0; i < body.runs.size(); ++i) {
        EXPECT_EQ(body.runs[i].text, runs[i].text);
        EXPECT_EQ(body.runs[i].style.italic, runs[i].italic) << i;
        EXPECT_EQ(body.runs[i].style.underline, runs[i].underline) << i;
        EXPECT_EQ(body.runs[i].style.color, runs[i].color) << i;
        EXPECT_FALSE(body.runs[i].style.bold) << "\\b0 must end bold";
        EXPECT_EQ(body.runs[i].style.pointSize, 10.0);
    }

    for (std::size_t i : {2u, 3u}) {
        EXPECT_TRUE(doc.paragraphs[i].bullet) << i;
        EXPECT_EQ(doc.paragraphs[i].leftIndentTwips, 720);
        EXPECT_EQ(doc.paragraphs[i].firstLineIndentTwips, -360);
    }
    EXPECT_EQ(doc.paragraphs[2].plainText(), "First");  // the marker text is not content
    EXPECT_EQ(doc.paragraphs[3].plainText(), "Second");

    const auto& last = doc.paragraphs[4];
    EXPECT_FALSE(last.bullet) << "\\pard ends the list";
    EXPECT_EQ(last.leftIndentTwips, 0);
    EXPECT_EQ(last.plainText(), "Serif caf\xC3\xA9 \xE2\x82\xAC {x}\nnext");
    EXPECT_EQ(last.runs[0].style.fontName, "Times New Roman");
    EXPECT_EQ(last.runs[1].style.fontName, "Arial") << "a group's font ends with the group";
}

TEST(RichText, PlainTextAndOddInputAreRead) {
    struct Case {
        const char* input;
        const char* plain;
    };
    const Case cases[] = {
        {"line one\r\nline two", "line one\nline two\n"},
        {"", ""},
        {R"({\rtf1 unclosed group {\b bold)", "unclosed group bold\n"},
        {R"({\rtf1 extra}} brace\par})", "extra brace\n"},
        {R"({\rtf1 cut at end \)", "cut at end \n"},
        {R"({\rtf1 {\*\unknown skipped \par text}shown\par})", "shown\n"},
        {R"({\rtf1\uc0 \u233\u-3913 x\par})", "\xC3\xA9\xEF\x82\xB7x\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseRichText(c.input).plainText(), c.plain) << c.input;
    }
}

// A high unit can't be turned into text until what follows is known. With a low unit it forms one
// character: D83D and DE00 give 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600. Before text, a paragraph
// end, another high unit or the end of input it becomes U+FFFD; of two high units, the second
// still pairs with the low one. Numbers outside -32768 to 65535 also give U+FFFD, and their
// fallback "?" is skipped as usual.
TEST(RichText, UnicodeUnitsPairUpAndOutOfRangeValuesAreReplaced) {
    struct Case {
        const char* what;
        const char* input;
        // The first expected text is split before "b" because a hex escape takes in every hex
        // digit after it, so \x80b would be read as one escape.
        const char* plain;
    };
    // U+1F600 is the pair D83D DE00 (signed: -10179 -8704); U+FFFD is EF BF BD.
    const Case cases[] = {
        {"pair as signed units", R"({\rtf1 a\u-10179?\u-8704?b\par})",
         "a\xF0\x9F\x98\x80"
         "b\n"},
        {"pair as unsigned units", R"({\rtf1 \u55357?\u56832?\par})", "\xF0\x9F\x98\x80\n"},
        {"pair without fallbacks", R"({\rtf1\uc0 \u55357\u56832 x\par})", "\xF0\x9F\x98\x80x\n"},
        {"highest pair", R"({\rtf1\uc0 \u56319\u57343\par})", "\xF4\x8F\xBF\xBF\n"},
        {"high unit then text", R"({\rtf1 \u55357?z\par})", "\xEF\xBF\xBDz\n"},
        {"high unit at the end", R"({\rtf1 \u55357?})", "\xEF\xBF\xBD\n"},
        {"high unit then a paragraph end", R"({\rtf1 \u55357?\par y\par})", "\xEF\xBF\xBD\ny\n"},
        {"two high units", R"({\rtf1\uc0 \u55357\u55357\u56832\par})",
         "\xEF\xBF\xBD\xF0\x9F\x98\x80\n"},
        {"low unit alone", R"({\rtf1 \u56832?q\par})", "\xEF\xBF\xBDq\n"},
        {"high unit then a plain unit", R"({\rtf1\uc0 \u55357\u233\par})",
         "\xEF\xBF\xBD\xC3\xA9\n"},
        {"above 16 bits", R"({\rtf1 \u65536?\par})", "\xEF\xBF\xBD\n"},
        {"below -32768", R"({\rtf1 \u-32769?\par})", "\xEF\xBF\xBD\n"},
        {"too long for a number", R"({\rtf1 \u99999999999999999999?\par})", "\xEF\xBF\xBD\n"},
        {"too negative for a number", R"({\rtf1 \u-99999999999999999999?\par})", "\xEF\xBF\xBD\n"},
        {"highest plain unit", R"({\rtf1 \u65535?\par})", "\xEF\xBF\xBF\n"},
        {"lowest signed unit", R"({\rtf1 \u-32768?\par})", "\xE8\x80\x80\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseRichText(c.input).plainText(), c.plain) << c.what;
    }
}

TEST(RichText, ShippedFeaturesDocumentHasBoldItalicAndBullets) {
    const auto doc =
        loadRichText(std::filesystem::path(TAVORA_SOURCE_DIR) / "resources/Textfiles/Features.rtf");
    bool bold = false;
    bool italic = false;
    int bullets = 0;
    for (const auto& p : doc.paragraphs) {
        bullets += p.bullet ? 1 : 0;
        for (const auto& run : p.runs) {
            bold = bold || run.style.bold;
            italic = italic || run.style.italic;
        }
    }
    EXPECT_TRUE(bold);
    EXPECT_TRUE(italic);
    EXPECT_GE(bullets, 2);
    EXPECT_NE(doc.plainText().find("Tavora"), std::string::npos);
}

TEST(RichText, MissingFileIsFileNotFound) {
    try {
        loadRichText("/nonexistent/Features.rtf");
        // Without this, a load that raised nothing would pass.
        FAIL();
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), basic::err::FileNotFound);
    }
}

}  // namespace
}  // namespace tavora::sys
