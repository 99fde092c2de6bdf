#pragma once
// A backup file chosen for a restore, received piece by piece into a file of the data folder,
// so neither the page's call nor the core ever holds it whole.
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace kemora {

// Appends a piece (the first one empties the file first); answers the bytes received so far.
// Throws Refus "Fichier trop volumineux." past the backup size bound (the file is removed).
std::uint64_t recevoirMorceau(const std::filesystem::path& fichier, std::string_view morceau, bool premier);

}  // namespace kemora
