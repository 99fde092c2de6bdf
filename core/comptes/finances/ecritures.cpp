// Entries other modules append to the ledger, and what makes an entry protected.
#include "core/comptes/finances/finances.hpp"

#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/codes.hpp"
#include "core/store/refus.hpp"

namespace kemora::finances {

// Builds the ledger entries other modules need, either an ordinary one or the reverse of a stored
// one, and tells which entries are locked or left out of the totals. The two builders put their
// write in the caller's commit, so nothing reaches the store until the caller saves it. The locked
// and left-out tests each take a set of ids gathered beforehand, so a loop over the ledger should
// gather it once before it starts. A receipt points to its entry through financeId, and an offset
// to the entry it cancels through ecritureAnnuleeId.
std::unordered_set<std::string> entreesDesEncaissements(Store& store) {
  std::unordered_set<std::string> ids;
  for (const auto& v : *store.lireTable(cle("encaissements")))
    if (const std::string_view id = texteChamp(v.get_object(), "financeId"); !id.empty()) ids.emplace(id);
  return ids;
}

// Either sign is enough: an entry with an origin is protected even when nommees is empty, and one
// typed by hand becomes protected once a receipt carries its id.
bool estProtegee(const boost::json::object& entree, const std::unordered_set<std::string>& nommees) {
  return !texteChamp(entree, "origine").empty() || nommees.contains(std::string(texteChamp(entree, "id")));
}

boost::json::object ajouterEcriture(Store& store, std::vector<Ecriture>& commit, boost::json::object entree) {
  // A ledger that cannot be read must refuse the caller's whole operation, not restart at FIN-0001.
  const TableControlee grand = store.lireTableControlee(cle("finances"));
  if (grand.erreur) throw Refus(noticeRegistreIllisible(cle("finances")));
  // These three assignments overwrite any id, code or createdAt the caller left in the entry.
  entree["id"] = nouvelIdentifiant();
  entree["code"] = prochainCode(*grand.lignes, "FIN");
  entree["createdAt"] = store.maintenantIso();
  commit.push_back(Ecriture::ajouter(std::string(cle("finances")), entree));
  return entree;
}

}  // namespace kemora::finances

namespace kemora::finances {

boost::json::object ecritureInverse(Store& store, std::vector<Ecriture>& commit, std::string_view financeId,
                                    const boost::json::object& annulee, std::string_view quoi,
                                    const Annulation& annulation) {
  const TableControlee grand = store.lireTableControlee(cle("finances"));
  if (grand.erreur) throw Refus(noticeRegistreIllisible(cle("finances")));
  // Points into grand.lignes, so grand must outlive each use of origine below.
  const boost::json::object* origine = nullptr;
  // An empty financeId matches nothing; without that test it would pick up an entry that has no
  // id.
  for (const auto& v : *grand.lignes)
    if (!financeId.empty() && texteChamp(v.get_object(), "id") == financeId) origine = &v.get_object();
  if (!origine)
    throw Refus("Annulation refusée : l’écriture " + std::string(texteChamp(annulee, "financeCode")) +
                " n’est plus dans Finances.");
  // The amount keeps its sign and the type alone is flipped: a Recette of 5000 is offset by a
  // Dépense of 5000.
  const bool recette = texteChamp(*origine, "type") == "Recette";
  const std::string code(texteChamp(annulee, "code"));
  // The non-empty origine is what makes estProtegee lock this entry, and ecritureAnnuleeId is what
  // takes the pair out of the totals.
  boost::json::object inverse{{"id", nouvelIdentifiant()},
                              {"code", prochainCodeChiffres(*grand.lignes, "FIN")},
                              {"type", recette ? "Dépense" : "Recette"},
                              {"dateOperation", annulation.date},
                              {"libelle", "Annulation de " + std::string(quoi) + " · " + annulation.motif},
                              {"categorie", texteChamp(*origine, "categorie")},
                              {"montant", origine->at("montant")},
                              {"modePaiement", texteChamp(*origine, "modePaiement")},
                              {"observations", "Contrepartie de " + std::string(texteChamp(*origine, "code")) +
                                                   " — écriture protégée"},
                              {"createdAt", annulation.horodatage},
                              {"origine", "Annulation " + code},
                              {"annuleId", texteChamp(annulee, "id")},
                              {"annuleCode", code},
                              {"ecritureAnnuleeId", financeId}};
  commit.push_back(Ecriture::ajouter(std::string(cle("finances")), inverse));
  return inverse;
}

// Reads the links from the offsets' side, since the cancelled entry itself is not modified.
// Elements that are not objects are skipped.
std::unordered_set<std::string> ecrituresAnnulees(const boost::json::array& grandLivre) {
  std::unordered_set<std::string> ids;
  for (const auto& v : grandLivre)
    if (const auto* o = v.if_object())
      if (const std::string_view id = texteChamp(*o, "ecritureAnnuleeId"); !id.empty()) ids.emplace(id);
  return ids;
}

// If B offsets A, B is caught by its own ecritureAnnuleeId and A by its id being in annulees, so
// the pair leaves the totals together.
bool horsTotaux(const boost::json::object& entree, const std::unordered_set<std::string>& annulees) {
  return !texteChamp(entree, "ecritureAnnuleeId").empty() || annulees.contains(std::string(texteChamp(entree, "id")));
}

}  // namespace kemora::finances
