/*
 * Records feed rations and keep the stock in step with them. A submitted ration goes through
 * controler, which builds the stored record with a movement id already in it; ecrituresLiees then
 * uses that id for the "Sortie" that joins the ration's commit. Cancelling runs annulerRation,
 * which puts the quantity back with an "Entrée". enregistrerCommandes hands these functions to the
 * generic register, along with rules that forbid editing or deleting a ration.
 */
#include "core/production/alimentation/alimentation.hpp"

#include <cmath>

#include "core/comptes/stocks/mouvements.hpp"
#include "core/production/figures/figures.hpp"
#include "core/registre/annulation.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/codes.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::alimentation {

namespace {

// An empty id matches nothing, even an article stored without one. The pointer leads into stocks,
// so the caller must hold that table for as long as it uses the result.
const json::object* article(const Lignes& stocks, std::string_view id) {
  if (id.empty()) return nullptr;
  for (const auto& v : *stocks)
    if (texteChamp(v.get_object(), "id") == id) return &v.get_object();
  return nullptr;
}

void refuserSiIllisible(Store& store, std::string_view table) {
  if (store.estEndommagee(cle(table))) throw Refus(noticeRegistreIllisible(cle(table)));
}

// The ration's checks in their order: batch, feed and quantity (one notice), then the date.
json::object controler(Store& store, const json::object& f, const json::object*, bool) {
  // Saving a ration touches both tables, so damage to either one refuses it before a field is
  // looked at.
  refuserSiIllisible(store, "stocks");
  refuserSiIllisible(store, "mouvements");
  const auto contexte = contexteProduction(store);
  const Saisie s(f);
  const std::string refus(noticeRationRefusee);
  const std::string stockId(s.texteExact("stockId", refus));
  const std::string lotId(s.texteExact("lotId", refus));
  const Lignes stocks = store.lireTable(cle("stocks"));  // held while the article is read
  const json::object* a = article(stocks, stockId);
  if (!a || texteChamp(*a, "categorie") != "Aliment") throw RefusFormulaire("stockId", refus);
  const json::object* lot = contexte->lot(lotId);
  if (!lot || !memeStatut(texteChamp(*lot, "statut"), "En cours")) throw RefusFormulaire("lotId", refus);
  const std::optional<double> q = s.decimal("quantite");
  // A stock that is not a finite number takes no ration: it is refused like a short stock.
  const std::optional<double> stock = stocks::quantiteStockee(*a);
  // The isfinite test is needed because a NaN would pass both comparisons. The whole stock may be
  // given out: 12.5 from 12.5 passes, 12.6 does not.
  if (!q || !std::isfinite(*q) || *q <= 0 || !stock || *q > *stock) throw RefusFormulaire("quantite", refus);
  const std::string date = s.date("date", noticeDateInvalide);
  // Dates compare as ISO text, both bounds included: a batch stocked on 2024-03-10 takes a ration
  // dated that day, but not the 9th.
  if (date > dernierJourPermis(store.horloge()) || date < texteChamp(*lot, "dateEmpoissonnement"))
    throw RefusFormulaire("date", std::string(noticeDateInvalide));
  // The feed's code, name and unit are copied as they are now, so the ration keeps them if the
  // article later changes. The movement id is drawn here so that the ration and its "Sortie" can
  // share it.
  return json::object{{"date", date},
                      {"lotId", lotId},
                      {"stockId", stockId},
                      {"stockCode", texteChamp(*a, "code")},
                      {"aliment", texteChamp(*a, "produit")},
                      {"quantite", *q},
                      {"unite", texteChamp(*a, "unite")},
                      {"movementId", nouvelIdentifiant()},
                      {"observations", s.note("observations", Espaces::Retires)}};
}

// The feed's "Sortie", stamped like the ration and pointed to by it, in the ration's commit.
std::vector<Ecriture> ecrituresLiees(Store& store, const json::object* avant, const json::object* ration) {
  std::vector<Ecriture> commit;
  // Only a new ration moves stock. Without this test, writing an existing ration again would take
  // its feed out a second time.
  if (avant || !ration) return commit;
  const Lignes stocks = store.lireTable(cle("stocks"));
  const json::object* a = article(stocks, texteChamp(*ration, "stockId"));
  if (!a) throw Refus(std::string(noticeRationRefusee));
  const auto contexte = contexteProduction(store);
  const json::object* lot = contexte->lot(texteChamp(*ration, "lotId"));
  // A batch that is not found leaves blanks in the reason and does not stop the movement.
  const std::string motif = "Ration " + std::string(lot ? texteChamp(*lot, "code") : "") + " · " +
                            std::string(lot ? texteChamp(*lot, "nom") : "");
  try {
    stocks::mouvementStock(store, commit, *a,
                           {.type = "Sortie",
                            .quantite = nombreChamp(*ration, "quantite"),
                            .motif = motif,
                            .id = texteChamp(*ration, "movementId"),
                            .horodatage = texteChamp(*ration, "createdAt")});
  } catch (const RefusFormulaire&) {
    // Replaces the movement's own refusal with the ration's notice, no longer tied to a field.
    throw Refus(std::string(noticeRationRefusee));
  }
  return commit;
}

std::string noticeEnregistrement(Store&, const json::object& ration, bool) {
  return "Ration " + std::string(texteChamp(ration, "code")) + " distribuée · sortie de stock enregistrée";
}

// The feed of a cancelled ration goes back into its article; the batch's figures no longer count it.
std::string annulerRation(Store& store, const json::object& ration, const Annulation& a, std::vector<Ecriture>& commit) {
  const std::string code(texteChamp(ration, "code"));
  const Lignes stocks = store.lireTable(cle("stocks"));
  const json::object* aliment = article(stocks, texteChamp(ration, "stockId"));
  // Without the article there is nowhere to return the feed, so the whole cancellation is refused.
  if (!aliment) throw Refus("Annulation refusée : l’aliment de la ration " + code + " n’est plus dans Stocks.");
  // The quantity is read from the ration itself: if 12.5 taken from 100 left 87.5, this "Entrée"
  // brings the article back to 100.
  stocks::mouvementStock(store, commit, *aliment,
                         {.type = "Entrée", .quantite = nombreChamp(ration, "quantite"),
                          .motif = "Annulation " + code + " · " + a.motif, .horodatage = a.horodatage});
  return "Ration " + code + " annulée · aliment remis en stock";
}

}  // namespace

void enregistrerCommandes(Registre& registre) {
  ReglesRegistre r;
  r.page = "alimentation";
  r.table = "distributions";
  r.prefixe = "ALI";
  r.lectureCode = LectureCode::ChiffresFinaux;
  // Both are off because a change here would leave the stock movement disagreeing with the ration;
  // the cancellation action below is the way back.
  r.modifiable = false;
  r.supprimable = false;
  r.notices = {.cree = "",
               .modifie = "",
               .supprime = "",
               .introuvableModification = "Ration introuvable.",
               .introuvableSuppression = "Ration introuvable.",
               .echecEcriture = "Enregistrement impossible : aucune ration validée",
               .nonModifiable = "Une ration distribuée ne se modifie pas.",
               .nonSupprimable = "Une ration distribuée ne se supprime pas : sa sortie de stock est dans l’historique."};
  // The page shows more than its own table: vue reads stocks and mouvements directly, and the
  // batch figures through the production context.
  r.tablesLues = {"stocks", "mouvements", "lots", "bassins", "echantillonnages", "sante", "production", "ventes"};
  r.pagination.filtres = {"lotId"};
  r.pagination.tris = {"code", "date"};
  r.controler = controler;
  r.ecrituresLiees = ecrituresLiees;
  r.noticeEnregistrement = noticeEnregistrement;
  r.actions.push_back(actionAnnulation(
      "distributions", {.introuvable = "Ration introuvable.",
                        .designation = [](const json::object& d) { return "la ration " + std::string(texteChamp(d, "code")); },
                        .inverser = annulerRation}));
  r.vueEnLignes = vue;
  ajouterRegistreMetier(registre, std::move(r));
}

}  // namespace kemora::alimentation
