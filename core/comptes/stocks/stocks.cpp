/*
 * Declares stock articles to the shared register machinery and turns its forms into checked
 * records. A quantity is taken from the article form at creation alone; afterwards it changes
 * through the "mouvement" action, which hands over to mouvementStock. That split keeps each
 * balance explained by the movement history, and the refusals to change a unit or delete an
 * article with movements protect the same history.
 */
#include "core/comptes/stocks/stocks.hpp"

#include <cmath>
#include <limits>

#include "core/comptes/stocks/mouvements.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"

namespace kemora::stocks {

namespace {

// The form's order: the product and both numbers first (one notice), then the unit kept as it
// was; the quantity is set at creation only, later moves go through "Mouvement".
json::object controler(Store&, const json::object& f, const json::object* stocke, bool edition) {
  // At creation the defaults of a new article serve as the model, and in an edit the stored record
  // does.
  const json::object modele = stocke ? *stocke : nouveau();
  const Saisie s(f, modele, stocke);
  const json::value produit = s.texte("produit", Espaces::Retires);
  // An edit does not read the quantity: the 0 is a placeholder that passes the check below and is
  // not written to the record.
  const std::optional<double> quantite = edition ? std::optional<double>(0) : s.decimal("quantite");
  const std::optional<double> seuil = s.decimal("seuilAlerte");
  auto valide = [](const std::optional<double>& n) { return n && std::isfinite(*n) && *n >= 0; };
  // When several fields are wrong, the error goes to the first in the order product, quantity,
  // threshold.
  if (produit.get_string().empty() || !valide(quantite) || !valide(seuil))
    throw RefusFormulaire(produit.get_string().empty() ? "produit" : !valide(quantite) ? "quantite" : "seuilAlerte",
                          std::string(noticeArticleInvalide));
  const json::value unite = s.choix("unite", unites);
  // Past movements store bare numbers without a unit, so going from kg to sacs would change what
  // each of them means.
  if (stocke && texteChamp(*stocke, "unite") != unite.get_string())
    throw RefusFormulaire("unite",
                          "Changement d’unité interdit : créez une nouvelle fiche pour éviter une incohérence "
                          "d’historique.");
  json::object fiche;
  fiche["produit"] = produit;
  fiche["categorie"] = s.choix("categorie", categories);
  // Left out in an edit, so a number typed in that form cannot change the stock without a
  // movement.
  if (!edition) fiche["quantite"] = *quantite;
  fiche["unite"] = unite;
  fiche["emplacement"] = s.texte("emplacement", Espaces::Retires);
  fiche["seuilAlerte"] = *seuil;
  fiche["observations"] = s.note("observations", Espaces::Retires);
  return fiche;
}

// A new article with a quantity carries its initial movement in the same commit.
std::vector<Ecriture> ecrituresLiees(Store&, const json::object* avant, const json::object* apres) {
  std::vector<Ecriture> liees;
  // No previous record but a new one means a creation. An article created with 0 gets no movement,
  // as mouvementInitial answers nothing.
  if (!avant && apres)
    if (auto m = mouvementInitial(*apres, "Stock initial")) liees.push_back(Ecriture::ajouter(std::string(cle("mouvements")), std::move(*m)));
  return liees;
}

// An article created with a quantity above 0 has its opening movement from the start, so it is
// refused here even if its stock never moved again.
std::optional<std::string> refusSuppression(Store& store, const json::object& article) {
  if (compterRattaches(store, "mouvements", "stockId", texteChamp(article, "id")) == 0) return std::nullopt;
  return "Suppression refusée : cet article possède un historique";
}

// "Mouvement": the operation, the quantity (or new balance) and the motif, through the one
// function every register moves stock with.
std::string mouvement(Store& store, const json::object& article, const json::object& args,
                      std::vector<Ecriture>& commit) {
  const Saisie s(args);
  // Kept in a local value because Mouvement holds views: the text must stay alive until
  // mouvementStock returns.
  const json::value type = s.choix("type", typesMouvement);
  const std::optional<double> q = s.decimal("quantite");
  const std::string_view motif = s.texteExact("motif", noticeMotifManquant);
  // A quantity that could not be read becomes NaN, which mouvementStock refuses with its own
  // notice. Using 0 instead would let an "Ajustement" empty the stock.
  mouvementStock(store, commit, article,
                 {.type = type.get_string(), .quantite = q.value_or(std::numeric_limits<double>::quiet_NaN()),
                  .motif = motif});
  return "Mouvement enregistré";
}

}  // namespace

// These defaults also act as the model in controler. With the quantity at 0, an article saved
// without changing it starts with no movement.
json::object nouveau() {
  return json::object{{"produit", ""},      {"categorie", "Production"},
                      {"quantite", 0},      {"unite", "kg"},
                      {"emplacement", "Magasin principal"}, {"seuilAlerte", 0},
                      {"observations", ""}};
}

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "stocks";
  r.table = "stocks";
  r.prefixe = "STK";
  r.notices = {.cree = "Article créé",
               .modifie = "Fiche article modifiée",
               .supprime = "Article supprimé",
               .introuvableModification = "Article introuvable",
               .introuvableSuppression = "Article introuvable",
               .echecEcriture = "Enregistrement impossible : le stock n’a pas été modifié."};
  // Deletion is decided by counting movements, so this register depends on that table too.
  r.tablesLues = {"mouvements"};
  r.pagination.filtres = {"categorie"};
  r.pagination.tris = {"code", "produit"};
  r.controler = controler;
  r.ecrituresLiees = ecrituresLiees;
  r.refusSuppression = refusSuppression;
  // The action fills ecrire and leaves appliquer empty, since it adds its writes to the commit it
  // is given.
  r.actions = {{.nom = "mouvement", .introuvable = "Article introuvable", .appliquer = {}, .ecrire = mouvement}};
  r.vue = vue;
  ajouterRegistreMetier(registre, std::move(r));
  // The history is a separate command that reads the store directly, outside the rules declared
  // above.
  registre.ajouter("stocks.historique",
                   [](Noyau& n, const json::object& a) -> json::value { return historique(n.store, a); });
}

}  // namespace kemora::stocks
