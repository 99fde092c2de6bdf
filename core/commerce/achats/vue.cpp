// The purchases panel: purchases newest first with what they created, and the purchase
// dialog's articles, ponds, farms and defaults.
#include <unordered_map>

#include "core/commerce/achats/achats.hpp"
#include "core/comptes/stocks/mouvements.hpp"
#include "core/production/figures/bassin.hpp"
#include "core/production/figures/contexte.hpp"
#include "core/registre/annulation.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/dates.hpp"
#include "core/store/nombres.hpp"
#include "core/store/references.hpp"
#include "core/registre/statuts.hpp"

namespace kemora::achats {

// Prepares the dialog's choices at once, but leaves table rows to a function that builds one row
// per index. Its option lists follow the rules of the creation code, so a change of category or
// pond status there must be repeated here.
VueEnLignes vue(Store& store) {
  const Lignes achats = store.lireTable(cle("achats"));
  const Lignes articles = store.lireTable(cle("stocks"));
  const auto ctx = contexteProduction(store);
  // Lookup from id to code, so a row finds its links without scanning the tables. Keys and values
  // are views into the rows of articles and ctx, and are valid only while those are held.
  std::unordered_map<std::string_view, std::string_view> codeArticle, codeLot;
  for (const auto& v : *articles) codeArticle.emplace(texteChamp(v.get_object(), "id"), texteChamp(v.get_object(), "code"));
  for (const auto& v : ctx->lots()) codeLot.emplace(texteChamp(v.get_object(), "id"), texteChamp(v.get_object(), "code"));

  json::array aliments, sante;
  std::string premierAliment;
  for (const auto& v : *articles) {
    const json::object& a = v.get_object();
    const std::string_view categorie = texteChamp(a, "categorie");
    // Only the two categories a purchase can bring in are offered; they are the same strings
    // entreeEnStock compares against.
    if (categorie != "Aliment" && categorie != "Santé") continue;
    // An unreadable quantity does not hide the article: it stays selectable, with "?" in place of
    // the figure.
    const auto q = stocks::quantiteStockee(a);
    json::object choix{{"valeur", texteChamp(a, "id")},
                       {"libelle", std::string(texteChamp(a, "code")) + " · " + std::string(texteChamp(a, "produit")) +
                                       " (" + (q ? afficherNombre(*q) : std::string("?")) + " " +
                                       std::string(texteChamp(a, "unite")) + ")"}};
    if (categorie == "Aliment") {
      // The first feed article becomes the dialog's preselection, matching its default nature
      // "Aliments". With no feed article it stays empty and the user has to name a new one.
      if (premierAliment.empty()) premierAliment = texteChamp(a, "id");
      aliments.push_back(std::move(choix));
    } else {
      sante.push_back(std::move(choix));
    }
  }
  const std::string jour = dateDuJour(store.horloge());
  json::array bassins;
  std::string bassinDefaut, fermeDefaut;
  for (const auto& v : ctx->bassins()) {
    const json::object& b = v.get_object();
    // The same status test as in empoissonnement, so a pond refused there for not being active is
    // not offered here.
    if (!memeStatut(texteChamp(b, "statut"), "Actif")) continue;
    const StatutBassin s = statutBassin(*ctx, b, jour);
    // The default is the first pond that is available, while active ponds that are not available
    // remain in the list with their status in the label. Creation checks the chosen pond again.
    if (bassinDefaut.empty() && s.disponible) {
      bassinDefaut = texteChamp(b, "id");
      fermeDefaut = texteChamp(b, "fermeId");
    }
    bassins.push_back(json::object{{"valeur", texteChamp(b, "id")},
                                   {"fermeId", texteChamp(b, "fermeId")},
                                   {"libelle", std::string(texteChamp(b, "code")) + " · " + std::string(texteChamp(b, "nom")) +
                                                   " · " + s.libelle}});
  }
  // Reached when no pond is available or the default pond has no farm. The first stored farm is
  // then proposed; with no farms the field stays empty.
  if (fermeDefaut.empty())
    if (const Lignes fermes = store.lireTable(cle("fermes")); !fermes->empty())
      fermeDefaut = texteChamp(fermes->front().get_object(), "id");

  VueEnLignes vue;
  // The keys under "nouveau" are the names the creation code reads from the form, so renaming one
  // means changing both sides. Amount and quantity start at 0, which creation refuses, so the user
  // must fill them in; 1000 fish of 5 grams would be accepted as they are.
  vue.autres = json::object{
      {"cartes", json::array{}},
      {"nouveau", json::object{{"date", dateDuJourUtc(store.horloge())},
                               {"fournisseur", ""},
                               {"nature", "Aliments"},
                               {"libelle", ""},
                               {"montant", 0},
                               {"modePaiement", "Espèces"},
                               {"observations", ""},
                               {"stockId", premierAliment},
                               {"nouvelArticle", ""},
                               {"uniteArticle", "kg"},
                               {"quantite", 0},
                               {"nombre", 1000},
                               {"espece", "Tilapia"},
                               {"souche", ""},
                               {"stade", "Grossissement"},
                               {"poidsMoyen", 5},
                               {"nomLot", ""},
                               {"bassinId", bassinDefaut},
                               {"fermeId", fermeDefaut}}},
      {"options", json::object{{"nature", choix(natures)},
                               {"modePaiement", choix(modesPaiement)},
                               {"aliments", std::move(aliments)},
                               {"sante", std::move(sante)},
                               {"bassinId", std::move(bassins)},
                               {"uniteArticle", json::array{"kg", "sacs", "tonnes", "litres", "doses", "unités"}}}},
  };
  // Purchases in stored order: a row is built only when a page shows it.
  vue.nombre = achats->size();
  // The function outlives this call, so it captures the row holders themselves. articles and ctx
  // look unused in its body but must stay captured: the views in the two maps point into their
  // rows.
  vue.ligne = [achats, articles, ctx, codeArticle = std::move(codeArticle),
               codeLot = std::move(codeLot)](std::size_t i) -> json::object {
    const json::object& a = (*achats)[i].get_object();
    // Starts with the expense code, then adds the article or batch code after a separator.
    std::string liens(texteChamp(a, "financeCode"));
    if (const std::string_view id = texteChamp(a, "stockId"); !id.empty()) {
      // When the linked article is no longer stored, the word "stock" stands in for its code, so
      // the row still shows that goods came in. The batch below is handled the same way with
      // "lot".
      const auto c = codeArticle.find(id);
      liens += " · " + std::string(c == codeArticle.end() ? std::string_view("stock") : c->second);
    }
    if (const std::string_view id = texteChamp(a, "lotId"); !id.empty()) {
      const auto c = codeLot.find(id);
      liens += " · " + std::string(c == codeLot.end() ? std::string_view("lot") : c->second);
    }
    // "fiche" carries the stored record unchanged, while the neighbouring fields are already
    // formatted for display.
    return json::object{{"id", texteChamp(a, "id")},
                        {"code", texteChamp(a, "code")},
                        {"fiche", a},
                        {"date", afficherDate(a.if_contains("date"))},
                        {"fournisseur", texteChamp(a, "fournisseur")},
                        {"nature", texteChamp(a, "nature")},
                        {"objet", texteChamp(a, "libelle")},
                        {"montant", afficherNombre(a.if_contains("montant"), 0) + " FCFA"},
                        {"modePaiement", texteChamp(a, "modePaiement")},
                        {"liens", liens},
                        {"annulee", estAnnulee(a)},
                        {"annulation", texteAnnulation(a)},
                        {"recherche", texteRecherche(a, {"code", "fournisseur", "nature", "libelle"})}};
  };
  return vue;
}

}  // namespace kemora::achats
