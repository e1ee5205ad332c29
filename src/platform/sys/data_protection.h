#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavora::sys::dataProtection {

// The mark at the start of a protected value.
inline constexpr std::string_view kProtectedPrefix = "tvp1:";

// Where the user's key lives: $XDG_CONFIG_HOME/tavora/data-protection.key, or
// ~/.config/tavora/data-protection.key; never in the data folder, so a copy
// of the data folder or a backup does not carry it.
std::filesystem::path keyFilePath();

bool isProtected(std::string_view value);

// Encrypts `clear` (AES-256-GCM) under the user's key, made on first use in a
// file only the user may read: the result is the mark followed by base64 text.
std::string protect(std::string_view clear);

// The clear text of a protected value.  Raises basic::Error when the value is
// not protected, is damaged, or was protected under another key.
std::string unprotect(std::string_view value);

}  // namespace tavora::sys::dataProtection
