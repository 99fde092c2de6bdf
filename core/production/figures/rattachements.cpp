#include "core/production/figures/rattachements.hpp"

#include "core/store/champs.hpp"

namespace kemora {

std::string libellePisciculteur(const boost::json::object* p) {
  if (!p) return "Non rattaché";
  return std::string(texteChamp(*p, "prenom")) + " " + std::string(texteChamp(*p, "nom"));
}

std::string libelleFerme(const boost::json::object* f) {
  if (!f) return "Non rattaché";
  return std::string(texteChamp(*f, "nom"));
}

}  // namespace kemora
