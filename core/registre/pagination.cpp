/*
 * Cuts the window of rows a page shows out of a larger view. The full path filters, searches,
 * sorts, then cuts, working on pointers so that only the rows of the window are copied. When
 * fenetreDansLOrdre finds nothing to filter, search or sort, paginerDansLOrdre can build just the
 * window's rows instead. Both paths share fenetreDe and reponse, so they answer in the same shape.
 * Arguments that do not fit are ignored or replaced by defaults rather than refused.
 */
#include "core/registre/pagination.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/registre/arguments.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/textes.hpp"

namespace kemora {

namespace {

// The value a row is sorted on: its own field, else its stored record's.
const json::value* valeurDeTri(const json::object& ligne, std::string_view champ) {
  // A field present on the row wins even when it is null; the stored record is read only when the
  // row lacks the field.
  if (const json::value* v = ligne.if_contains(champ)) return v;
  if (const json::value* f = ligne.if_contains("fiche"); f && f->is_object()) return f->get_object().if_contains(champ);
  return nullptr;
}

// Numbers before texts, texts in byte order (codes, ISO dates), anything else
// last.
int comparer(const json::value* a, const json::value* b) {
  auto rang = [](const json::value* v) { return !v ? 2 : v->is_number() ? 0 : v->is_string() ? 1 : 2; };
  const int ra = rang(a), rb = rang(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 0) {
    const double x = a->to_number<double>(), y = b->to_number<double>();
    return x < y ? -1 : x > y ? 1 : 0;
  }
  if (ra == 1) {
    // Texts that differ only in case tie here, and the stable sort then leaves them in the view's
    // order.
    const int c = minusculesFr(a->get_string()).compare(minusculesFr(b->get_string()));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  return 0;
}

std::size_t entier(const json::object& args, std::string_view nom, std::size_t defaut) {
  const json::value* v = args.if_contains(nom);
  if (!v || !v->is_number()) return defaut;
  const double d = v->to_number<double>();
  // A negative or non-finite number falls back to the default; a fraction is cut, 2.9 giving 2.
  return std::isfinite(d) && d >= 0 ? static_cast<std::size_t>(d) : defaut;
}

}  // namespace

json::object argumentsPagination(const json::object& args) {
  json::object garde;
  for (std::string_view c : {"recherche", "filtres", "tri", "debut", "nombre"})
    if (const json::value* v = args.if_contains(c)) garde[c] = *v;
  return garde;
}

namespace {

std::string requeteDe(const json::object& args, const Pagination& regles) {
  const std::string_view recherche = regles.rechercheDansLaVue ? std::string_view() : texteArgument(args, "recherche");
  return minusculesFr(sansEspaces(recherche));
}

std::vector<std::pair<std::string, std::string>> filtresDe(const json::object& args, const Pagination& regles) {
  std::vector<std::pair<std::string, std::string>> filtres;
  // Filters on a field outside regles.filtres, or with a value that is not a text, are dropped in
  // silence.
  if (const json::value* f = args.if_contains("filtres"); f && f->is_object())
    for (const auto& [champ, valeur] : f->get_object())
      if (valeur.is_string() && std::find(regles.filtres.begin(), regles.filtres.end(), champ) != regles.filtres.end())
        filtres.emplace_back(champ, valeur.get_string());
  return filtres;
}

// The sort asked for, when the page may sort on that field.
std::optional<std::pair<std::string_view, bool>> triDe(const json::object& args, const Pagination& regles) {
  const json::value* t = args.if_contains("tri");
  if (!t || !t->is_object()) return std::nullopt;
  const std::string_view champ = texteArgument(t->get_object(), "champ");
  const json::value* d = t->get_object().if_contains("descendant");
  if (std::find(regles.tris.begin(), regles.tris.end(), champ) == regles.tris.end()) return std::nullopt;
  return std::pair{champ, d && d->is_bool() && d->get_bool()};
}

struct Fenetre {
  std::size_t debut, fin;
};
Fenetre fenetreDe(const json::object& args, std::size_t n) {
  // debut is brought within n first, so the sum below stays small and the window cannot pass the
  // end. With 250 rows and debut 200, the default count of 200 gives rows 200 to 250; debut 300
  // gives an empty window at 250.
  const std::size_t debut = std::min(entier(args, "debut", 0), n);
  const std::size_t nombre = std::min(entier(args, "nombre", fenetreParDefaut), fenetreMaximale);
  return {debut, std::min(n, debut + nombre)};
}

json::object reponse(const json::object& vue, json::array fenetre, std::size_t total, std::size_t debut,
                     std::size_t totalRegistre) {
  json::object r;
  for (const auto& [cle, valeur] : vue)
    if (cle != "lignes") r[cle] = valeur;
  r["lignes"] = std::move(fenetre);
  r["total"] = total;
  r["debut"] = debut;
  r["totalRegistre"] = totalRegistre;
  return r;
}

}  // namespace

bool fenetreDansLOrdre(const json::object& args, const Pagination& regles) {
  // Asks the same readers as paginer, so an ignored filter or a sort on an unlisted field does not
  // force the slow path.
  return requeteDe(args, regles).empty() && filtresDe(args, regles).empty() && !triDe(args, regles);
}

json::object paginerDansLOrdre(const json::object& autres, std::size_t n,
                               const std::function<json::object(std::size_t)>& ligne, const json::object& args) {
  const Fenetre f = fenetreDe(args, n);
  json::array fenetre;
  fenetre.reserve(f.fin - f.debut);
  for (std::size_t i = f.debut; i < f.fin; ++i) fenetre.emplace_back(ligne(i));
  return reponse(autres, std::move(fenetre), n, f.debut, n);
}

json::object paginer(const json::object& vue, const json::object& args, const Pagination& regles) {
  // Static, so the reference handed on stays valid when the view has no rows.
  static const json::array aucune;
  const json::value* l = vue.if_contains("lignes");
  return paginer(vue, l && l->is_array() ? l->get_array() : aucune, args, regles);
}

json::object paginer(const json::object& vue, const json::array& lignes, const json::object& args,
                     const Pagination& regles) {
  const std::string requete = requeteDe(args, regles);
  const std::vector<std::pair<std::string, std::string>> filtres = filtresDe(args, regles);

  // These pointers lead into lignes, which must not change before the window is copied.
  std::vector<const json::object*> retenues;
  retenues.reserve(lignes.size());
  for (const auto& v : lignes) {
    const json::object* ligne = v.if_object();
    if (!ligne) continue;
    bool garde = true;
    for (const auto& [champ, valeur] : filtres) {
      const json::value* c = ligne->if_contains(champ);
      garde = garde && c && c->is_string() && c->get_string() == valeur;
    }
    if (garde && !requete.empty()) {
      const json::value* t = ligne->if_contains("recherche");
      // The row's own "recherche" text is searched, so a row without one cannot match a search
      // that is not blank.
      garde = t && t->is_string() && minusculesFr(t->get_string()).find(requete) != std::string::npos;
    }
    if (garde) retenues.push_back(ligne);
  }

  if (const auto tri = triDe(args, regles)) {
    const auto [champ, descendant] = *tri;
    // Stable: equal values keep the view's own order.
    std::stable_sort(retenues.begin(), retenues.end(), [&](const json::object* a, const json::object* b) {
      // Descending order reverses the ranks too: 1, 2, absent becomes absent, 2, 1.
      const int c = comparer(valeurDeTri(*a, champ), valeurDeTri(*b, champ));
      return descendant ? c > 0 : c < 0;
    });
  }

  const Fenetre f = fenetreDe(args, retenues.size());
  json::array fenetre;
  fenetre.reserve(f.fin - f.debut);
  for (std::size_t i = f.debut; i < f.fin; ++i) fenetre.emplace_back(*retenues[i]);
  // totalRegistre counts the elements of lignes before any selection, even one skipped for not
  // being an object.
  return reponse(vue, std::move(fenetre), retenues.size(), f.debut, lignes.size());
}

}  // namespace kemora
