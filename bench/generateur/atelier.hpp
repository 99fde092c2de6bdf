#pragma once
// What the generator's steps share: the seeded draws, calendar days, the tables under
// construction and the running size of their texts.
#include <boost/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kemora::generateur::detail {

namespace json = boost::json;

// splitmix64: the same draws on every machine and standard library for one seed.
class Alea {
 public:
  explicit Alea(std::uint64_t graine) : etat_(graine) {}
  std::uint64_t suivant();
  // Whole number in [a, b].
  int entre(int a, int b);
  // Real number in [a, b).
  double reel(double a, double b);
  bool chance(double p) { return reel(0, 1) < p; }
  template <class Liste>
  const auto& parmi(const Liste& choix) {
    return choix[static_cast<std::size_t>(entre(0, static_cast<int>(std::size(choix)) - 1))];
  }
  // A version-4 UUID shape (lower-case hexadecimal with hyphens) from the draws.
  std::string identifiant();

 private:
  std::uint64_t etat_;
};

// Day number of a date or of an instant's date (the core's calendar: texteDate goes back);
// an ISO UTC instant at a minute of a day.
std::int64_t jourDe(std::string_view dateOuInstant);
std::string instant(std::int64_t jour, int minute);
double arrondi(double x, int decimales);

// One record of a batch's life, handed to the steps that add the batch's own records.
struct Cycle {
  std::string lotId, bassinId, espece;
  std::int64_t debut = 0, fin = 0;  // stocking day; closing day, or today for a batch in progress
  int duree = 0;                    // days planned from stocking to harvest size
  double poidsInitial = 0, poidsCible = 0;
  double croissance = 1;  // this batch's speed against the species' usual growth
  std::string fermeId;    // the farm whose feed store the rations draw on
  std::string statut;     // "En cours", "Récolté" or "Perdu"
  double nombreInitial = 0;
  std::string pisciculteurId, fermeNom;
};

// A change of a stock article's quantity, put in order and turned into movements at the end
// (before / after follow the article's history).
struct EvenementStock {
  std::string articleId, createdAt, type, motif, id;
  double quantite = 0;
  std::string lotId;  // a ration: its motif names the batch once codes are given
};

// A harvest entered into stock: the generator writes the codes of its posting, its article and
// its movement once every table has its final codes.
struct EntreeGeneree {
  std::string recolteId, stockId, mouvementId, lotId, fermeNom;
};

// One pond's span of activity, handed to the steps that add the pond's own records.
struct Activite {
  std::string bassinId;
  std::int64_t debut = 0, fin = 0;
};

struct Atelier {
  explicit Atelier(std::uint64_t graine) : alea(graine) {}
  Alea alea;
  std::int64_t aujourdhui = 0;
  json::array pisciculteurs, fermes, bassins, lots, echantillonnages, eau, finances, recoltes, entrees, sante, geniteurs,
      reproduction;
  json::array stocks, distributions;
  std::vector<EvenementStock> evenements;
  std::unordered_map<std::string, std::vector<std::string>> alimentsParFerme;  // feed article ids
  std::vector<EntreeGeneree> entreesGenerees;
  // The support registers, in their stored order as built (oldest first).
  json::array equipements, maintenances, personnel, presences, formations, qualite, logistique, transformation,
      utilisateurs;
  // Commerce: customers, sales with their receipts, purchases; a product sale's movement gets
  // its motif once the sale has its code.
  json::array clients, ventes, encaissements, achats;
  std::vector<std::pair<std::string, std::string>> sortiesDeVente;  // movement id, sale id
  std::size_t equipementsCrees = 0, maintenancesCrees = 0, employesCrees = 0, livraisonsCreees = 0,
              transformationsCreees = 0, utilisateursCrees = 0;
  // Running estimate of the stored texts and of the backslashes a backup adds to them.
  std::size_t octets = 0, echappements = 0;
  void ajouter(json::array& table, json::object fiche);
};

// The steps, one file each.
void exploitation(Atelier& a);                              // a farmer, a farm or two, their ponds and history
void cyclesDuBassin(Atelier& a, const json::object& ferme,  // the batches of a pond, one after the other
                    const json::object& bassin, std::span<const json::object* const> voisins, std::int64_t fin);
void echantillonnages(Atelier& a, const Cycle& c);
void recoltes(Atelier& a, const Cycle& c);  // partial fishings, the total one, some entered into stock
void relevesEau(Atelier& a, const Activite& activite);
void rations(Atelier& a, const Cycle& c);  // the feed given to a batch, taken from its farm's store

// The stock tables once every batch has its code: articles with their final quantity, their
// movements newest first (deliveries added where a ration would empty the store), the rations.
struct TablesStock {
  json::array stocks, mouvements, distributions;
};
TablesStock finirStocks(Atelier& a, const json::array& lotsOrdonnes);
json::array enOrdre(json::array table, std::string_view prefixe);
void operationsFinancieres(Atelier& a, const Activite& activite);
void soutien(Atelier& a);  // a little of each support register, with each member
void interventions(Atelier& a, const Cycle& c);  // deaths, treatments (some booked), planned checks
// Sales and purchases (commerce.cpp). A harvest entered into stock sells part of its article;
// a batch in progress sells a few live fish; a bought batch has its purchase; a pond its equipment.
void ventesDuProduit(Atelier& a, const std::string& stockId, std::string_view produit, double quantite,
                     std::int64_t jourEntree, double prixKg);
void ventesVivantes(Atelier& a, const Cycle& c);
void achatAlevins(Atelier& a, const Cycle& c);
void achatsDuBassin(Atelier& a, const Activite& activite);
// Once every table has its codes: the receipts', purchases' and ledger's texts that name them.
void nommerCommerce(const Atelier& a, const std::function<json::array&(std::string_view nom)>& table);

// A hatchery farm's breeders in its hatchery tank and their spawns.
void geniteursDeLaFerme(Atelier& a, const json::object& ferme, const json::object& bassin);

}  // namespace kemora::generateur::detail
