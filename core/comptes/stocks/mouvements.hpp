#pragma once
// Every change of a stock article's quantity goes through mouvementStock: it checks the move,
// then adds to the caller's commit the article with its new quantity and the movement first in
// the movements table, so the article and its history are written together or not at all.
//   std::vector<Ecriture> commit;
//   json::object m = stocks::mouvementStock(store, commit, article, {.type = "Sortie", .quantite = q,
//                                           .motif = "Ration LOT-0001 · Étang A"});
//   commit.push_back(Ecriture::ajouter(…));                 // the caller's own records
//   store.enregistrer(std::move(commit), "Enregistrement impossible : …");
#include <boost/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/store.hpp"

namespace kemora::stocks {

inline constexpr std::array<std::string_view, 4> categories{"Production", "Aliment", "Santé", "Autre"};
inline constexpr std::array<std::string_view, 6> unites{"kg", "tonnes", "litres", "sacs", "unités", "doses"};
inline constexpr std::array<std::string_view, 3> typesMouvement{"Entrée", "Sortie", "Ajustement"};

inline constexpr std::string_view noticeQuantiteInvalide = "Quantité invalide";
inline constexpr std::string_view noticeMouvementRefuse = "Mouvement refusé : stock insuffisant ou invalide";
inline constexpr std::string_view noticeMotifManquant = "Indiquez le motif du mouvement";
inline constexpr std::string_view noticeArticleInvalide = "Vérifiez le produit et les quantités.";

struct Mouvement {
  std::string_view type;      // "Entrée", "Sortie" or "Ajustement"
  double quantite = 0;        // moved (above 0); for "Ajustement" the new balance (0 allowed)
  std::string_view motif;     // stored trimmed; empty is refused
  std::string_view id = {};   // the movement's id when the caller already points to it; else a new one
  std::string_view horodatage = {};  // createdAt shared with the caller's records; else now
};

// An article's stored quantity when it is a finite JSON number; nothing otherwise (a text, null,
// absent): such a stock takes no movement, it is never turned into a number it does not hold.
std::optional<double> quantiteStockee(const boost::json::object& article);

// The one way a register changes an article's quantity. Checks, in order: a damaged stock or
// movement table, the type, the quantity ("Quantité invalide"), the stored quantity and the
// result ("Mouvement refusé : stock insuffisant ou invalide"), the motif ("Indiquez le motif du
// mouvement"); throws RefusFormulaire ("quantite" or "motif") or Refus with the notice and
// leaves the commit as it was. Otherwise adds the article with quantite = après and the
// MouvementStock {id, stockId, stockCode, produit, type, quantite, avant, apres, motif,
// createdAt} to the commit and answers the movement.
boost::json::object mouvementStock(Store& store, std::vector<Ecriture>& commit, const boost::json::object& article,
                                   const Mouvement& mouvement);

// The fields of an article as the article form or another register gives them, checked
// ("Vérifiez le produit et les quantités." for an empty product, a quantity or threshold that is
// not a finite number ≥ 0; a category or unit outside its list): produit trimmed, the numbers
// as numbers. Unknown fields are kept.
boost::json::object controlerArticle(const boost::json::object& champs);

// The movement "Entrée" from 0 that an article created with a quantity above 0 carries (its
// createdAt is the article's); nothing for an article created empty.
std::optional<boost::json::object> mouvementInitial(const boost::json::object& article, std::string_view motif);

// Creates an article in the caller's commit: checked fields, id, next STK code (counting the
// articles the commit already creates), createdAt; first in the table. A quantity above 0 is its
// initial stock, written as a movement "Entrée" from 0 with motifInitial ("Stock initial",
// "Récolte REC-0001 — entrée initiale"). Answers the article as stored.
boost::json::object creerArticle(Store& store, std::vector<Ecriture>& commit, const boost::json::object& champs,
                                 std::string_view motifInitial, std::string_view horodatage = {});

}  // namespace kemora::stocks
