/*
 * Looks on disk for the regular and bold font files and returns their two paths. Folders are tried
 * in order and one counts only if it holds both files, so the two weights come from the same
 * place. The search runs once per process and later calls get the same result.
 */
#include "core/oversight/rapports/polices.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kemora {

namespace {

constexpr const char* fichierNormal = "DejaVuSans.ttf";
constexpr const char* fichierGras = "DejaVuSans-Bold.ttf";

std::filesystem::path dossierExecutable() {
  std::error_code ec;
#ifdef _WIN32
  wchar_t chemin[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, chemin, MAX_PATH);
  // A path too long for the buffer is cut and gives n == MAX_PATH, so that is refused just as 0
  // is.
  return n > 0 && n < MAX_PATH ? std::filesystem::path(chemin).parent_path() : std::filesystem::path();
#else
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
#endif
}

}  // namespace

PolicesPdf policesDans(const std::vector<std::filesystem::path>& dossiers) {
  for (const auto& d : dossiers) {
    if (d.empty()) continue;
    std::error_code ec;
    const auto normale = d / fichierNormal, grasse = d / fichierGras;
    // With ec, a folder that cannot be examined counts as lacking the file instead of throwing.
    if (std::filesystem::is_regular_file(normale, ec) && std::filesystem::is_regular_file(grasse, ec))
      return {normale.string(), grasse.string()};
  }
  return {};
}

PolicesPdf policesRapport() {
  static const PolicesPdf trouvees = [] {
    // An unknown executable folder stays empty so that policesDans skips it; adding "polices"
    // would make a path relative to the working directory.
    const std::filesystem::path exe = dossierExecutable();
    return policesDans({"/usr/share/fonts/truetype/dejavu", exe.empty() ? exe : exe / "polices"});
  }();
  return trouvees;
}

}  // namespace kemora
