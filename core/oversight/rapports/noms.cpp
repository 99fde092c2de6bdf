/*
 * Matches a file name, case included, against the fixed stems; the view returned points into that
 * list, not the caller's text.
 */
#include "core/oversight/rapports/noms.hpp"

namespace kemora {

std::optional<std::string_view> stemDuRapport(std::string_view nomFichier, std::string_view extension) {
  if (!nomFichier.ends_with(extension)) return std::nullopt;
  const std::string_view stem = nomFichier.substr(0, nomFichier.size() - extension.size());
  for (std::string_view n : nomsRapports)
    if (n == stem) return n;
  return std::nullopt;
}

}  // namespace kemora
