// Entries other modules append to the ledger, and what makes an entry protected.
#include "core/comptes/finances/finances.hpp"

#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/codes.hpp"
#include "core/store/refus.hpp"

namespace kemora::finances {

std::unordered_set<std::string> entreesDesEncaissements(Store& store) {
  std::unordered_set<std::string> ids;
  for (const auto& v : *store.lireTable(cle("encaissements")))
    if (const std::string_view id = texteChamp(v.get_object(), "financeId"); !id.empty()) ids.emplace(id);
  return ids;
}

bool estProtegee(const boost::json::object& entree, const std::unordered_set<std::string>& nommees) {
  return !texteChamp(entree, "origine").empty() || nommees.contains(std::string(texteChamp(entree, "id")));
}

boost::json::object ajouterEcriture(Store& store, std::vector<Ecriture>& commit, boost::json::object entree) {
  // A ledger that cannot be read must refuse the caller's whole operation, not restart at FIN-0001.
  const TableControlee grand = store.lireTableControlee(cle("finances"));
  if (grand.erreur) throw Refus(noticeRegistreIllisible(cle("finances")));
  entree["id"] = nouvelIdentifiant();
  entree["code"] = prochainCode(*grand.lignes, "FIN");
  entree["createdAt"] = store.maintenantIso();
  commit.push_back(Ecriture::ajouter(std::string(cle("finances")), entree));
  return entree;
}

}  // namespace kemora::finances
