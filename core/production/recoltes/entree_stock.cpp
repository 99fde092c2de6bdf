// Entering a harvest into stock: a new traceable article, its movement "Entrée" and the posting
// that links them to the harvest, in one commit with no journal: all three or none.
#include <cmath>

#include "core/comptes/stocks/mouvements.hpp"
#include "core/production/figures/figures.hpp"
#include "core/production/figures/rattachements.hpp"
#include "core/production/recoltes/recoltes.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"

namespace kemora::recoltes {

namespace {

// Products are matched on their exact text; any other one, such as "Poisson fumé" or "Autre", goes
// to the main store.
std::string_view emplacement(std::string_view produit) {
  if (produit == "Poisson frais" || produit == "Filets") return "Chambre froide / glacière";
  if (produit == "Alevins" || produit == "Géniteurs") return "Bac de stockage";
  return "Magasin principal";
}

// Adds the writes to commit and returns the success notice. The refusals thrown here all come
// before creerArticle, the first call that receives commit, so they leave the list as it was.
std::string entrer(Store& store, const json::object& recolte, const json::object&, std::vector<Ecriture>& commit) {
  const std::string_view id = texteChamp(recolte, "id"), code = texteChamp(recolte, "code");
  // Every stored posting counts, a row without id included: a harvest never enters twice.
  const TableControlee entrees = store.lireTableControlee(cle("productionEntrees"));
  // One row naming this harvest is enough to stop, whichever article or movement it points to.
  if (entreesParRecolte(*entrees.lignes).contains(id)) throw Refus("Entrée en stock déjà enregistrée");
  // A pending journal may hold this harvest's posting before the table does, so passing the check
  // above is not enough while one is stored.
  if (journalEnAttente(store)) throw Refus(std::string(noticeJournalEnAttente));
  const double quantite = nombreChamp(recolte, "quantite");
  // The quantity becomes the article's opening stock, so it must be above zero. isfinite is needed
  // because NaN <= 0 is false and would get through.
  if (!std::isfinite(quantite) || quantite <= 0) throw Refus("Quantité récoltée invalide");
  // ctx and the batch found through it depend on contexte, which therefore stays in scope. In the
  // date test below the last day still counts as waiting: with a period ending on the 10th, entry
  // is refused on the 10th and possible from the 11th.
  const auto contexte = contexteProduction(store);
  const ContexteProduction& ctx = *contexte;
  // The fish stay off the market until the period has ended, then may enter.
  if (const std::string fin = delaiAttenteRecolte(ctx, recolte); !fin.empty() && dateDuJourUtc(store.horloge()) <= fin)
    throw Refus("Entrée refusée : délai d'attente sanitaire jusqu'au " + afficherDate(fin));
  // The article and its movement are added to these tables, never to an empty reading of them.
  for (std::string_view table : {"productionEntrees", "stocks", "mouvements"})
    if (store.estEndommagee(cle(table))) throw Refus(noticeRegistreIllisible(cle(table)));

  // Builds the note kept on the article, for example "Issu de la récolte REC-0007", then the batch
  // code in brackets and the farm's label. A batch id that finds no record leaves the plain word
  // "lot" in the brackets.
  const std::string_view lotId = texteChamp(recolte, "lotId");
  std::string observations = "Issu de la récolte " + std::string(code);
  if (!lotId.empty()) {
    const json::object* lot = ctx.lot(lotId);
    observations += " (" + std::string(lot ? texteChamp(*lot, "code") : "lot") + ")";
  }
  const IndexParId fermes = indexParId(*store.lireTable(cle("fermes")));
  const auto ferme = fermes.find(texteChamp(recolte, "fermeId"));
  // A farm no longer in the table is passed as null and does not stop the entry.
  observations += " — " + libelleFerme(ferme == fermes.end() ? nullptr : ferme->second);

  // Read once, so creerArticle and the posting receive the same instant.
  const std::string t = store.maintenantIso();
  const std::string_view produit = texteChamp(recolte, "produit");
  const json::object article = stocks::creerArticle(store, commit,
                                                    json::object{{"produit", produit},
                                                                 {"categorie", "Production"},
                                                                 {"quantite", quantite},
                                                                 {"unite", texteChamp(recolte, "unite")},
                                                                 {"emplacement", emplacement(produit)},
                                                                 {"seuilAlerte", 0},
                                                                 {"observations", observations}},
                                                    "Récolte " + std::string(code) + " — entrée initiale", t);
  // creerArticle returns the article but not its movement, so the movement's id is read back from
  // the write waiting in commit for that table.
  std::string mouvementId;
  for (const Ecriture& e : commit)
    if (e.cle == cle("mouvements") && !e.modifications.empty())
      mouvementId = texteChamp(e.modifications.front().fiche, "id");
  const std::string stockCode(texteChamp(article, "code"));
  // productionId is the field that later checks look up: once this row is stored, the harvest can
  // no longer be entered again, edited or deleted.
  json::object entree{{"productionId", id},
                      {"productionCode", code},
                      {"stockId", texteChamp(article, "id")},
                      {"stockCode", stockCode},
                      {"movementId", mouvementId},
                      {"quantity", quantite},
                      {"unite", texteChamp(recolte, "unite")},
                      {"createdAt", t}};
  commit.push_back(Ecriture::ajouter(std::string(cle("productionEntrees")), std::move(entree)));
  return "Entrée en stock " + stockCode + " enregistrée";
}

}  // namespace

// recoltes.cpp declares this function itself, not through the header, so a change of name or
// return type has to be made in both places.
ActionRegistre entreeEnStock() {
  ActionRegistre a;
  a.nom = "entrerEnStock";
  a.introuvable = "Récolte introuvable";
  a.ecrire = entrer;
  a.echecEcriture = "Enregistrement impossible : aucune entrée en stock enregistrée, rien n’a été modifié";
  return a;
}

}  // namespace kemora::recoltes
