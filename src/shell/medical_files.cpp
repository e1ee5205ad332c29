#include "shell/medical_files.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/shared_state.h"

namespace tavora::shell {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "MedCheck";
constexpr std::string_view kExtension = ".db";
constexpr std::string_view kNewSuffix = ".new";
constexpr std::string_view kDeletingSuffix = ".deleting";

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    auto result = path;
    result += suffix;
    return result;
}

// The profile id of "MedCheck<id>.db<suffix>"; nothing for any other name.
std::optional<std::int32_t> profileOf(std::string_view name, std::string_view suffix) {
    if (!name.starts_with(kPrefix) || !name.ends_with(suffix)) {
        return std::nullopt;
    }
    name.remove_prefix(kPrefix.size());
    name.remove_suffix(suffix.size());
    if (!name.ends_with(kExtension)) {
        return std::nullopt;
    }
    name.remove_suffix(kExtension.size());
    if (name.empty() || name.size() > 9 || !std::all_of(name.begin(), name.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        })) {
        return std::nullopt;
    }
    return std::stoi(std::string(name));
}

bool profileExists(db::Database& profiles, std::int32_t userId) {
    return !profiles.scalar("SELECT 1 FROM Users WHERE UserID = ?", {userId}).isNull();
}

// What a save or deletion left under `left` once its profile's rows are
// known: put in place when the profile is there without its file, removed
// when the profile is gone.  Beside a file in place, a template copy goes;
// a file set aside by a deletion stays, as the user's data may be in either.
void settle(const fs::path& left, const fs::path& medCheck, bool profileStored, bool templateCopy) {
    std::error_code error;
    if (!profileStored) {
        fs::remove(left, error);
    } else if (!fs::exists(medCheck, error)) {
        fs::rename(left, medCheck, error);
    } else if (templateCopy) {
        fs::remove(left, error);
    }
}

}  // namespace

fs::path medCheckPath(const fs::path& dataFolder, std::int32_t userId) {
    return dataFolder / (std::string(kPrefix) + std::to_string(userId) + std::string(kExtension));
}

fs::path medCheckPath(std::int32_t userId) {
    return medCheckPath(gDataFolder, userId);
}

bool isMedCheckFile(const fs::path& path) {
    return profileOf(path.filename().string(), "").has_value();
}

fs::path newMedCheckPath(const fs::path& medCheck) {
    return withSuffix(medCheck, kNewSuffix);
}

fs::path deletingMedCheckPath(const fs::path& medCheck) {
    return withSuffix(medCheck, kDeletingSuffix);
}

void finishMedicalFileMoves(const fs::path& dataFolder, db::Database& profiles) {
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dataFolder, error)) {
        files.push_back(entry.path());
    }
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        for (const auto suffix : {kNewSuffix, kDeletingSuffix}) {
            if (const auto userId = profileOf(name, suffix)) {
                settle(file, medCheckPath(dataFolder, *userId), profileExists(profiles, *userId),
                       suffix == kNewSuffix);
            }
        }
    }
}

}  // namespace tavora::shell
