// Start-up's check of the user database (basRec::testOpen on a sound file:
// SQLite's integrity check, the schema version against the list of tables,
// and the look for another table's records in a table's tree), timed with
// its peak memory, each check in a fresh process of its own as the program
// runs it.  Two files: 300,000 intake rows, and one of 84 MB.  Put the
// folder on tmpfs (/dev/shm) so that the disk does not time itself.
//
//   startup_check_bench make FOLDER          lays out the two files
//   startup_check_bench check FILE           one check (the time on stdout)
//   startup_check_bench compare FOLDER [OTHER_BENCH] [RUNS]
//       RUNS (7 when not given) checks of each file, taking turns with
//       OTHER_BENCH (the same program built from other sources) when given;
//       the medians of time and peak memory, and their ratios.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "shell/bas_rec.h"
#include "shell/schema/schema.h"
#include "shell/shared_state.h"

namespace {

namespace fs = std::filesystem;
using tavora::db::Database;

struct File {
    const char* name;
    std::int64_t intakeRows;  // 0: as many as make the file 84 MB
};
constexpr File kFiles[] = {{"intake-300000.db", 300000}, {"size-84MB.db", 0}};
constexpr std::uintmax_t k84MB = 84ull * 1000 * 1000;

// Intake rows as the intake screen records them over years: a few a day,
// each with its meal, food, servings and weights, now and then a note.
void addIntake(Database& db, std::int64_t first, std::int64_t rows) {
    static const char* const meals[] = {"Breakfast", "Lunch", "Dinner", "Snack"};
    auto tx = db.transaction();
    for (std::int64_t row = first; row < first + rows; ++row) {
        const std::int64_t day = row / 8;
        db.execute(
            "INSERT INTO UserRecorder (UserID, RecDate, RecTime, ConDate, MealID, MealDesc, "
            "Calories, Grams, FoodCode, Servings, \"Serving Size\", Notes, ProteinGrams, "
            "FatGrams, CarbGrams) VALUES (?1, date('2000-01-01', '+' || ?2 || ' days'), "
            "printf('12:%02d:00', ?3), date('2000-01-01', '+' || ?2 || ' days'), ?4, ?5, ?6, ?7, "
            "?8, ?9, '1 cup', ?10, ?11, ?12, ?13)",
            {1 + row % 3, day, 10 + row % 50, 1 + row % 4,
             meals[row % 4], static_cast<double>(row % 900), 100.0 + static_cast<double>(row % 250),
             1001 + row * 37 % 8000, 1.0 + static_cast<double>(row % 4) / 2,
             row % 5 == 0 ? std::string("with milk") : std::string(),
             static_cast<double>(row % 40), static_cast<double>(row % 30),
             static_cast<double>(row % 90)});
    }
    tx.commit();
}

int make(const fs::path& folder) {
    fs::create_directories(folder);
    for (const auto& [name, intakeRows] : kFiles) {
        const auto path = folder / name;
        fs::remove(path);
        auto db = Database::create(path);
        tavora::schema::createOrUpgrade(db, tavora::schema::DatabaseKind::Profiles);
        db.execute("INSERT INTO Users (FirstName, LastName) VALUES ('Ann', 'Smith')");
        if (intakeRows > 0) {
            addIntake(db, 0, intakeRows);
        } else {
            std::int64_t rows = 0;
            for (; fs::file_size(path) < k84MB; rows += 50000)
                addIntake(db, rows, 50000);
        }
        db.close();
        std::printf("%s: %.1f MB\n", path.c_str(), static_cast<double>(fs::file_size(path)) / 1e6);
    }
    return 0;
}

int check(const fs::path& file) {
    using Clock = std::chrono::steady_clock;
    tavora::shell::gProfilesDbPath = file;
    const auto start = Clock::now();
    tavora::shell::basRec::testOpen(file, {});
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // A sound file is never repaired: a repair's copy beside it spoils the figures.
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().starts_with(file.filename().string() + ".damaged-")) {
            std::fprintf(stderr, "%s was repaired\n", file.c_str());
            return 1;
        }
    std::printf("%.3f\n", ms);
    return 0;
}

struct Run {
    double ms = -1;
    double peakMB = -1;
};

// One check by `program` in a process of its own.
Run runCheck(const std::string& program, const fs::path& file) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], 1);
        ::close(pipeEnds[0]);
        ::execl(program.c_str(), program.c_str(), "check", file.c_str(), nullptr);
        std::_Exit(127);
    }
    ::close(pipeEnds[1]);
    std::string out;
    char buffer[64];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {std::atof(out.c_str()), static_cast<double>(usage.ru_maxrss) / 1024};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

int compare(const fs::path& folder, const std::string& other, int runs) {
    const std::string self = fs::canonical("/proc/self/exe").string();
    std::vector<std::string> programs{self};
    if (!other.empty())
        programs.push_back(other);
    std::printf("%-18s %-6s %10s %10s\n", "file", "build", "ms", "peak MB");
    for (const auto& [name, rows] : kFiles) {
        std::vector<std::vector<double>> ms(programs.size()), peak(programs.size());
        for (int run = 0; run < runs; ++run)
            for (std::size_t p = 0; p < programs.size(); ++p) {
                // Taking turns, each first in every other run.
                const std::size_t which = (p + static_cast<std::size_t>(run)) % programs.size();
                const Run result = runCheck(programs[which], folder / name);
                if (result.ms < 0) {
                    std::fprintf(stderr, "%s: the check failed\n", programs[which].c_str());
                    return 1;
                }
                ms[which].push_back(result.ms);
                peak[which].push_back(result.peakMB);
            }
        for (std::size_t p = 0; p < programs.size(); ++p)
            std::printf("%-18s %-6s %10.1f %10.1f\n", name, p == 0 ? "this" : "other",
                        median(ms[p]), median(peak[p]));
        if (programs.size() == 2)
            std::printf("%-18s %-6s %10.3f %10.3f\n", name, "ratio", median(ms[0]) / median(ms[1]),
                        median(peak[0]) / median(peak[1]));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "make")
        return make(argv[2]);
    if (mode == "check")
        return check(argv[2]);
    if (mode == "compare")
        return compare(argv[2], argc > 3 ? argv[3] : "", argc > 4 ? std::atoi(argv[4]) : 7);
    std::fprintf(stderr,
                 "usage: startup_check_bench make FOLDER | check FILE | compare FOLDER "
                 "[OTHER_BENCH] [RUNS]\n");
    return 2;
}
