/*
 * Turns farmer, farm and pond records into the texts shown for them, with a fixed text when the
 * record is null.
 */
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

std::string libelleBassin(const boost::json::object* b, const IndexParId& fermes) {
  const std::string_view nom = b ? texteChamp(*b, "nom") : "";
  // nom is empty for a null pond as well as for a nameless one, so this return also keeps the
  // lines below from dereferencing a null b.
  if (nom.empty()) return "—";
  const auto f = fermes.find(texteChamp(*b, "fermeId"));
  const std::string_view ferme = f == fermes.end() ? std::string_view() : texteChamp(*f->second, "nom");
  return ferme.empty() ? std::string(nom) : std::string(nom) + " · " + std::string(ferme);
}

std::string choixBassin(const boost::json::object& b, const IndexParId& fermes) {
  return std::string(texteChamp(b, "code")) + " · " + libelleBassin(&b, fermes);
}

}  // namespace kemora
