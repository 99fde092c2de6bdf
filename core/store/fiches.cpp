/*
 * Cuts a JSON array of records into the text of each record, and accepts it only if parsing and
 * writing each record again gives the same bytes. decouperEnFiches does this on a whole text and
 * returns views into it, so that text must outlive the result. DecoupeurFiches does it on
 * successive pieces: ajouter follows strings and brackets to find where a record ends, then
 * ficheFinie checks it and hands it over. Records are therefore delivered before the end of the
 * text is known, and fin must be called after the last piece to learn whether the whole was valid.
 */
#include "core/store/fiches.hpp"

#include "core/store/json_texte.hpp"

namespace kemora {

std::optional<std::string> idDeFiche(const json::value& fiche) {
  const json::object* o = fiche.if_object();
  const json::value* id = o ? o->if_contains("id") : nullptr;
  if (!id || !id->is_string()) return std::nullopt;
  return std::string(id->get_string());
}

std::optional<std::vector<FicheTexte>> decouperEnFiches(std::string_view texte) {
  // The length test keeps a lone "[" out and guarantees that front and back exist.
  if (texte.size() < 2 || texte.front() != '[' || texte.back() != ']') return std::nullopt;
  // Read only to be written again: one block of memory, released at once.
  json::monotonic_resource memoire(texte.size() * 2);
  boost::system::error_code ec;
  // The parsed value lives in memoire, so it must be declared after it and destroyed before it.
  const json::value v = analyserJson(texte, ec, &memoire);
  if (ec || !v.is_array()) return std::nullopt;
  std::vector<FicheTexte> fiches;
  fiches.reserve(v.get_array().size());
  // Each element written again must be found, byte for byte, where the text holds it.
  std::size_t pos = 1;
  std::string ecrit;
  for (const json::value& e : v.get_array()) {
    if (!e.is_object()) return std::nullopt;
    if (!fiches.empty()) {
      if (pos >= texte.size() || texte[pos] != ',') return std::nullopt;
      ++pos;
    }
    ecrit.clear();
    ecrireTexteJson(ecrit, e);
    if (texte.compare(pos, ecrit.size(), ecrit) != 0) return std::nullopt;
    fiches.push_back({texte.substr(pos, ecrit.size()), idDeFiche(e)});
    pos += ecrit.size();
  }
  // After the last record only the closing bracket may remain. "[]" passes with pos 1 and gives an
  // empty list, not nothing.
  if (pos != texte.size() - 1) return std::nullopt;
  return fiches;
}

bool DecoupeurFiches::ficheFinie() {
  json::monotonic_resource memoire(fiche_.size() * 2 + 64);
  boost::system::error_code ec;
  const json::value v = analyserJson(fiche_, ec, &memoire);
  if (ec || !v.is_object()) return false;
  std::string ecrit;
  ecrit.reserve(fiche_.size());
  ecrireTexteJson(ecrit, v);
  if (ecrit != fiche_) return false;
  // The reader gets a view of fiche_, which is cleared right after: it must copy what it wants to
  // keep.
  lecteur_(fiche_, idDeFiche(v));
  fiche_.clear();
  return true;
}

// A piece may end anywhere, even inside a string or just after a backslash: the state, the depth
// and the two string flags carry over to the next call. Hors is final, and nothing after it is
// read.
bool DecoupeurFiches::ajouter(std::string_view morceau) {
  std::size_t i = 0;
  const std::size_t n = morceau.size();
  while (i < n && etat_ != Etat::Hors) {
    if (etat_ == Etat::Fiche) {
      // Inside a record: only strings and brackets matter; the run is copied whole.
      const std::size_t debut = i;
      bool finie = false;
      for (; i < n; ++i) {
        const char c = morceau[i];
        if (chaine_) {
          // The character after a backslash is passed over, so \" does not end the string.
          if (echappe_) echappe_ = false;
          else if (c == '\\') echappe_ = true;
          else if (c == '"') chaine_ = false;
        } else if (c == '"') {
          chaine_ = true;
        } else if (c == '{' || c == '[') {
          ++profondeur_;
        } else if ((c == '}' || c == ']') && --profondeur_ == 0) {
          ++i;
          finie = true;
          break;
        }
      }
      fiche_.append(morceau.data() + debut, i - debut);
      if (finie) etat_ = ficheFinie() ? Etat::ApresFiche : Etat::Hors;
      continue;
    }
    const char c = morceau[i++];
    switch (etat_) {
      case Etat::Debut: etat_ = c == '[' ? Etat::Ouvert : Etat::Hors; break;
      case Etat::Ouvert:
      // The closing bracket is accepted only straight after the opening one: "[]" passes, "[{},]"
      // does not.
      case Etat::ApresVirgule:
        if (c == '{') {
          etat_ = Etat::Fiche;
          fiche_ = "{";
          profondeur_ = 1;
        } else {
          etat_ = c == ']' && etat_ == Etat::Ouvert ? Etat::Ferme : Etat::Hors;
        }
        break;
      case Etat::ApresFiche: etat_ = c == ',' ? Etat::ApresVirgule : c == ']' ? Etat::Ferme : Etat::Hors; break;
      // Reached once the array is closed: any further byte, even a space, spoils the text.
      default: etat_ = Etat::Hors; break;
    }
  }
  return etat_ != Etat::Hors;
}

// A text cut short leaves another state here, although each ajouter returned true.
bool DecoupeurFiches::fin() { return etat_ == Etat::Ferme; }

bool memeTexte(const json::value& a, const json::value& b) {
  // The integer 1 and the double 1.0 differ in kind, so they are never the same text.
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case json::kind::null: return true;
    case json::kind::bool_: return a.get_bool() == b.get_bool();
    case json::kind::int64: return a.get_int64() == b.get_int64();
    case json::kind::uint64: return a.get_uint64() == b.get_uint64();
    case json::kind::double_: return a.get_double() == b.get_double();
    case json::kind::string: return a.get_string() == b.get_string();
    case json::kind::array: {
      const auto &x = a.get_array(), &y = b.get_array();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i)
        if (!memeTexte(x[i], y[i])) return false;
      return true;
    }
    case json::kind::object: {
      const auto &x = a.get_object(), &y = b.get_object();
      if (x.size() != y.size()) return false;
      // Members are compared in step, so the same members in another order count as different.
      for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
        if (i->key() != j->key() || !memeTexte(i->value(), j->value())) return false;
      return true;
    }
  }
  return false;
}

}  // namespace kemora
