/*
 * Computes the totals shared by the report cards and summaries. Each block walks one table,
 * filters its records by status, type or date, and adds to a single ChiffresRapports. Sums that
 * must stay apart, fish by species and harvests by unit, go through a SommesOrdonnees and come out
 * as one text. Figures with no matching record keep the defaults of the struct.
 */
#include "core/oversight/rapports/chiffres.hpp"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/comptes/finances/finances.hpp"
#include "core/production/figures/bassin.hpp"
#include "core/production/figures/etat_lot.hpp"
#include "core/registre/statuts.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/nombres.hpp"

namespace kemora {

namespace {

// Sums by key in order of first appearance, shown "{key} : {sum}" or "{sum} {key}".
class SommesOrdonnees {
 public:
  // A new key takes the position its sum is about to have at the end of sommes_, so the two
  // containers must grow together. Keys are compared exactly: "kg" 10, "sacs" 5, "kg" 20 give "kg"
  // 30 and "sacs" 5, while "Kg" would be a third key.
  void ajouter(std::string_view cle, double valeur) {
    auto [it, nouveau] = rang_.try_emplace(std::string(cle), sommes_.size());
    if (nouveau) sommes_.push_back({std::string(cle), 0});
    sommes_[it->second].second += valeur;
  }
  bool vide() const { return sommes_.empty(); }
  template <class Format>
  std::string joindre(Format format) const {
    std::string t;
    for (const auto& [cle, somme] : sommes_) {
      if (!t.empty()) t += " · ";
      t += format(cle, somme);
    }
    return t;
  }

 private:
  std::unordered_map<std::string, std::size_t> rang_;
  std::vector<std::pair<std::string, double>> sommes_;
};

}  // namespace

ChiffresRapports calculerChiffres(const SourcesRapports& s, std::string_view annee) {
  ChiffresRapports c;
  c.annee = std::string(annee);
  const ContexteProduction& ctx = *s.production;

  SommesOrdonnees especes;
  pourChaqueFiche(ctx.lots(), [&](const boost::json::object& lot) {
    if (!memeStatut(texteChamp(lot, "statut"), "En cours")) return;
    ++c.lotsEnCours;
    const EtatLot etat = etatDuLot(ctx, lot);
    c.poissonsEnBassin += etat.effectif;
    c.biomasse += etat.biomasse;
    especes.ajouter(texteChamp(lot, "espece"), etat.effectif);
  });
  // Joining nothing would overwrite the default "aucun" with an empty text, hence the test; the
  // harvests below keep their "0" in the same way.
  if (!especes.vide())
    c.parEspece = especes.joindre([](const std::string& e, double n) { return e + " : " + afficherNombre(n); });

  // The year is matched as a prefix, so dates must start with it, as in "2025-03-04". An empty
  // year would match every date.
  pourChaqueFiche(*ctx.tables().sante, [&](const boost::json::object& f) {
    if (memeStatut(texteChamp(f, "statut"), "Réalisé") && texteChamp(f, "date").starts_with(c.annee))
      c.mortsAnnee += nombreChamp(f, "nbMorts");
  });

  SommesOrdonnees unites;
  pourChaqueFiche(*ctx.tables().production, [&](const boost::json::object& r) {
    // Quantities are kept per unit, but values are in one currency and add up across units: 100 at
    // 1 500 adds 150 000.
    unites.ajouter(texteChamp(r, "unite"), nombreChamp(r, "quantite"));
    c.valeurRecoltes += nombreChamp(r, "quantite") * nombreChamp(r, "prixUnitaire");
  });
  if (!unites.vide())
    c.quantitesRecoltes = unites.joindre([](const std::string& u, double q) { return afficherNombre(q) + " " + u; });

  // The set holds views into the stock records, which must stay in place until the count is taken.
  std::unordered_set<std::string_view> produits;
  pourChaqueFiche(*s.stocks, [&](const boost::json::object& a) {
    if (const auto p = texteChamp(a, "produit"); !p.empty()) produits.insert(p);
    const double seuil = nombreChamp(a, "seuilAlerte");
    // Each article is judged on its own line, so one product stored on two lines can count for two
    // alerts.
    if (seuil > 0 && nombreChamp(a, "quantite") <= seuil) ++c.alertesStock;
  });
  c.produitsEnStock = produits.size();

  // The cancelled entries are gathered from the whole table first, because the loop needs the
  // complete set to decide on any single entry.
  const std::unordered_set<std::string> annulees = finances::ecrituresAnnulees(*s.finances);
  pourChaqueFiche(*s.finances, [&](const boost::json::object& e) {
    if (finances::horsTotaux(e, annulees)) return;
    const auto type = texteChamp(e, "type");
    // An entry of any other type counts in neither total, nor in the balance.
    if (memeStatut(type, "Recette")) c.recettes += nombreChamp(e, "montant");
    else if (memeStatut(type, "Dépense")) c.depenses += nombreChamp(e, "montant");
  });
  c.soldeFinances = c.recettes - c.depenses;

  pourChaqueFiche(*s.fermes, [&](const boost::json::object& f) { c.surfaceFermes += nombreChamp(f, "superficie"); });

  pourChaqueFiche(ctx.bassins(), [&](const boost::json::object& b) {
    if (!memeStatut(texteChamp(b, "statut"), "Actif")) return;
    ++c.bassinsActifs;
    c.volumeActifs += volumeBassin(&b);
  });
  return c;
}

}  // namespace kemora
