#pragma once
// The registers of the national dashboard, read and folded once per change of their tables:
// every place and species name kept both as typed (trimmed) and folded for memeLieu, every
// batch and harvest tied to the place of its farm (else of its farmer).
#include <boost/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/production/figures/contexte.hpp"
#include "core/store/store.hpp"

namespace kemora::national {

// A place, folded; an absent field folds to "" and never matches a chosen place.
struct Lieu {
  std::string region, departement, commune;
  int rangRegion = -1;  // index in regions, -1 for a region outside the eight
};

struct Pisciculteur {
  Lieu lieu;
  std::string_view commune;
};

struct Ferme {
  Lieu lieu;
  std::string_view departement, commune;
  double superficie = 0;  // hectares, negatives and unreadable as 0
};

struct LotEnCours {
  const Lieu* lieu = nullptr;  // none when neither its farm nor its farmer is known
  std::string especePli;
  std::size_t rangEspece = 0;  // its row in especesEnCours
  double effectif = 0;
};

struct Recolte {
  const Lieu* lieu = nullptr;
  bool aUnLot = false;         // its batch is found
  std::string especePli;       // the species of its batch, folded
  std::size_t groupe = 0;      // its row in groupesRecoltes
  double quantite = 0;         // negatives and unreadable as 0
};

// A species name as first met, with its fold.
struct Espece {
  std::string_view texte;
  std::string pli;
};

struct AlerteStock {
  std::string produit, quantite, seuil, unite;
};

struct Registres {
  // Places are pointed to inside the vectors: moved, never copied.
  Registres() = default;
  Registres(Registres&&) = default;
  Registres(const Registres&) = delete;
  Registres& operator=(const Registres&) = delete;

  Lignes pisciculteursLus, fermesLues, recoltesLues, stocksLus, transformationsLues;
  std::shared_ptr<const ContexteProduction> ctx;  // the batches, read leniently, with their state

  std::vector<Pisciculteur> pisciculteurs;
  std::vector<Ferme> fermes;
  std::vector<LotEnCours> lots;
  std::vector<std::string> especesEnCours;   // "Espèce non renseignée" for an empty species
  std::vector<Espece> especesDesLots;        // one per fold, every batch, for the species choice
  std::vector<Recolte> recoltes;
  std::vector<std::string> groupesRecoltes;  // "{produit} · {unité}"
  std::size_t lignesStock = 0;
  std::vector<AlerteStock> alertesStock;
  std::size_t transformations = 0;
};

// The unit label of a harvest or stock line: "tonnes", "sacs", "kg", else as typed, or
// "unité non renseignée".
std::string libelleUnite(std::string_view unite);

Registres lireRegistres(Store& store);
// The kept reading, computed again when one of its tables changes.
std::shared_ptr<const Registres> registres(Store& store);

}  // namespace kemora::national
