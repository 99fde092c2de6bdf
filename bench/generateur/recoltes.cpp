// The harvests of a batch: a few partial fishings in the second half of its cycle, the total
// fishing that closed it, and about half of those older than three weeks entered into stock as
// a "Production" article with its movement "Entrée" and the posting that links them.
#include <algorithm>
#include <cmath>

#include "bench/generateur/atelier.hpp"
#include "core/store/dates.hpp"

namespace kemora::generateur::detail {

namespace {

struct Produit {
  std::string_view nom;
  double rendement;            // kg of product per kg of fresh fish
  int prixMin, prixMax;        // FCFA per kg
  std::string_view emplacement;
};
constexpr Produit frais{"Poisson frais", 1, 1500, 2500, "Chambre froide / glacière"};
constexpr Produit fume{"Poisson fumé", 0.35, 3500, 5000, "Magasin principal"};
constexpr Produit seche{"Poisson séché", 0.25, 4000, 6000, "Magasin principal"};

void recolte(Atelier& a, const Cycle& c, std::int64_t jour, std::string_view type, double nombre) {
  Alea& r = a.alea;
  const double avance = std::min(1.2, static_cast<double>(jour - c.debut) / c.duree);
  const double poids = c.poidsInitial + (c.poidsCible - c.poidsInitial) * std::pow(avance, 1.5) * c.croissance;
  const double x = r.reel(0, 1);
  const Produit& p = x < 0.85 ? frais : x < 0.93 ? fume : seche;
  const double quantite = std::max(0.5, arrondi(nombre * poids / 1000 * p.rendement * r.reel(0.95, 1.02), 1));
  const std::string id = r.identifiant();
  const int minute = r.entre(360, 660);
  a.ajouter(a.recoltes, json::object{{"id", id},
                                     {"code", "REC-0000"},
                                     {"pisciculteurId", c.pisciculteurId},
                                     {"fermeId", c.fermeId},
                                     {"produit", p.nom},
                                     {"typePeche", type},
                                     {"lotId", c.lotId},
                                     {"nombrePoissons", nombre},
                                     {"dateProduction", texteDate(jour)},
                                     {"quantite", quantite},
                                     {"unite", "kg"},
                                     {"prixUnitaire", r.entre(p.prixMin / 50, p.prixMax / 50) * 50},
                                     {"observations", type == "Pêche totale" && r.chance(0.3) ? "Vidange de l’étang" : ""},
                                     {"createdAt", instant(jour, minute)}});
  if (jour > a.aujourdhui - 21 || !r.chance(0.5)) return;

  // Entered a few days later: one time stamp for the article, its movement and the posting.
  const std::int64_t entree = jour + r.entre(0, 3);
  const std::string t = instant(entree, std::min(1439, minute + r.entre(30, 300)));
  const std::string stockId = r.identifiant(), mouvementId = r.identifiant();
  a.ajouter(a.stocks, json::object{{"id", stockId},
                                   {"code", "STK-0000"},
                                   {"produit", p.nom},
                                   {"categorie", "Production"},
                                   {"quantite", quantite},
                                   {"unite", "kg"},
                                   {"emplacement", p.emplacement},
                                   {"seuilAlerte", 0},
                                   {"observations", "Issu de la récolte REC-0000 (LOT-0000) — " + c.fermeNom},
                                   {"createdAt", t}});
  // Its movement "Entrée" is written with the store's other movements, in time order.
  a.evenements.push_back({stockId, t, "Entrée", "Récolte REC-0000 — entrée initiale", mouvementId, quantite, {}});
  a.octets += 300;
  a.echappements += 40;
  a.ajouter(a.entrees, json::object{{"productionId", id},
                                    {"productionCode", "REC-0000"},
                                    {"stockId", stockId},
                                    {"stockCode", "STK-0000"},
                                    {"movementId", mouvementId},
                                    {"quantity", quantite},
                                    {"unite", "kg"},
                                    {"createdAt", t}});
  a.entreesGenerees.push_back({id, stockId, mouvementId, c.lotId, c.fermeNom});
  ventesDuProduit(a, stockId, p.nom, quantite, entree, a.recoltes.back().at("prixUnitaire").to_number<double>());
}

}  // namespace

void recoltes(Atelier& a, const Cycle& c) {
  if (c.statut == "Perdu") return;
  Alea& r = a.alea;
  double restants = c.nombreInitial;
  // The deaths the health step recorded for this batch (the last records of the table) are no
  // longer there to fish.
  for (auto it = a.sante.rbegin(); it != a.sante.rend(); ++it) {
    const json::object& s = it->get_object();
    if (s.at("lotId").get_string() != c.lotId) break;
    restants -= s.at("nbMorts").to_number<double>();
  }
  // Partial fishings from the middle of the cycle, each before the batch's last day.
  std::int64_t jour = c.debut + c.duree / 2 + r.entre(0, 20);
  for (int k = r.entre(0, 2); k > 0 && jour < c.fin && restants > 20; --k) {
    const double nombre = std::round(restants * r.reel(0.05, 0.2));
    recolte(a, c, jour, "Pêche partielle", nombre);
    restants -= nombre;
    jour += r.entre(10, 30);
  }
  if (c.statut == "Récolté") recolte(a, c, c.fin, "Pêche totale", restants);
}

}  // namespace kemora::generateur::detail
