#pragma once
// Semantic versions ("1.0.5", "1.1.0-rc.1", an optional leading "v"), compared by precedence:
// an update is offered only when its version is strictly newer than the running one.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kemora::maj {

struct Version {
  unsigned long long majeur = 0, mineur = 0, correctif = 0;
  std::vector<std::string> preversion;  // "rc.1" → {"rc", "1"}; empty for a release
};

std::optional<Version> lireVersion(std::string_view texte);

// < 0, 0 or > 0; build metadata ("+…") is ignored, as the rules of semantic versions say.
int comparer(const Version& a, const Version& b);

// False when either text is not a version: an unreadable version is never newer.
bool plusRecente(std::string_view offerte, std::string_view courante);

}  // namespace kemora::maj
