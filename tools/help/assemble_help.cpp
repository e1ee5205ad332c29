// Joins the help source files into the program's help file, checking them on
// the way.  Usage: tavora-assemble-help <output> <source>...
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/sys/help.h"
#include "platform/sys/whole_file.h"

// Reads each source whole into memory, runs the help parser over the full set, and only then opens
// the output and writes the texts in argument order. An Error thrown while reading or parsing
// therefore ends the run with status 1 and leaves an existing output file as it was.
int main(int argc, char** argv) {
    using namespace tavora;
    if (argc < 3) {
        std::cerr << "usage: tavora-assemble-help <output> <source>...\n";
        return 2;
    }
    try {
        std::vector<std::string> texts;
        std::vector<sys::HelpFile::Source> sources;
        texts.reserve(static_cast<std::size_t>(argc));
        for (int i = 2; i < argc; ++i) {
            texts.push_back(sys::readWholeFile(argv[i]));
        }
        for (int i = 2; i < argc; ++i) {
            // Text 0 belongs to argv[2], hence i - 2; the folder part of the path is dropped from
            // the name.
            sources.push_back({std::filesystem::path(argv[i]).filename().string(),
                               texts[static_cast<std::size_t>(i - 2)]});
        }
        // Called only for its checks; the result is discarded.
        sys::HelpFile::parse(sources);

        const std::filesystem::path output = argv[1];
        std::filesystem::create_directories(output.parent_path());
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        for (const auto& text : texts) {
            out << text;
            // Ends an unfinished last line so the next newline makes a blank line: "a" and "a\n"
            // both come out as "a\n\n", an empty text as "\n".
            if (!text.empty() && text.back() != '\n') {
                out << '\n';
            }
            out << '\n';
        }
        if (!out) {
            std::cerr << "cannot write " << output << "\n";
            return 1;
        }
    } catch (const basic::Error& e) {
        std::cerr << "help: " << e.description() << "\n";
        return 1;
    }
    return 0;
}
