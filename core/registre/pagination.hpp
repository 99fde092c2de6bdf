#pragma once
// A register page receives the rows it shows: the rows of the whole view
// matching the search and filters, in the asked order, a window at a time, with
// the count of matches.
//   arguments of "<page>.page": {recherche?, filtres?: {champ: valeur}, tri?:
//   {champ, descendant?},
//                                debut?, nombre?}
//   answer: the view with lignes = the window, total (matching rows), debut,
//   totalRegistre.
#include <boost/json.hpp>
#include <cstddef>
#include <string>
#include <vector>

namespace kemora {

namespace json = boost::json;

inline constexpr std::size_t fenetreParDefaut = 200;
inline constexpr std::size_t fenetreMaximale = 1000;

struct Pagination {
  // Row fields a page may filter on, by equality ("statut").
  std::vector<std::string> filtres = {"statut"};
  // Fields a page may sort on: the row's own field, else its stored record's
  // ("fiche").
  std::vector<std::string> tris;
  // The search is done by the view itself (its cards follow it): rows are not
  // searched again.
  bool rechercheDansLaVue = false;
};

// The paging arguments a page sent, kept as they are so a save answers the same
// window.
json::object argumentsPagination(const json::object& args);
// The window of rows of a whole view; the view's other members are kept as they
// are.
json::object paginer(const json::object& vue, const json::object& args, const Pagination& regles);

}  // namespace kemora
