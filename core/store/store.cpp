/*
 * Reads tables through a cache of parsed JSON and writes them through a transactional medium,
 * either as rows with integer positions or as one verbatim text. A commit takes the entries of its
 * keys out of the cache, writes the changed rows, and puts the entries back only once the medium
 * has accepted the transaction. Record changes to a table kept as rows are queued beside the
 * parsed value and applied at its next read. Readers receive shared pointers into that value, so
 * it is changed in place only when its use count shows no other holder. Change counters, moved by
 * each write path, decide when derived values are computed again.
 */
#include "core/store/store.hpp"

#include <algorithm>

#include "core/store/cles.hpp"
#include "core/store/fiches.hpp"
#include "core/store/json_texte.hpp"
#include "core/store/refus.hpp"
#include "core/store/utf8.hpp"

namespace kemora {

namespace {
const Lignes& listeVide() {
  // One shared empty list, so a reader of a missing or damaged table gets a usable pointer, never
  // null.
  static const Lignes vide = std::make_shared<const json::array>();
  return vide;
}

bool formeAttendue(std::string_view cle, const json::value& v) {
  const CleTable* t = tableParCle(cle);
  // A key without a table description has no expected shape, so any JSON that parses is accepted.
  if (!t) return true;
  return t->forme == Forme::Liste ? v.is_array() : v.is_object();
}

// An array kept whole when every element passes, else a filtered copy.
template <class Garde>
Lignes filtrer(const std::shared_ptr<const json::value>& valeur, Garde garde) {
  const json::array& tout = valeur->get_array();
  // The aliasing constructor points at the inner array but owns the whole value. A reader holding
  // it raises the use count that appliquerAttente tests, which protects the rows from an in-place
  // change.
  if (std::all_of(tout.begin(), tout.end(), garde)) return Lignes(valeur, &tout);
  auto copie = std::make_shared<json::array>();
  for (const auto& e : tout)
    if (garde(e)) copie->push_back(e);
  return copie;
}
}  // namespace

Store::Store(std::unique_ptr<Support> support, const Horloge& horloge)
    : support_(std::move(support)), horloge_(horloge) {
  version_ = support_->version();
}

Ecriture Ecriture::ajouter(std::string cle, json::object fiche, bool enFin) {
  return {std::move(cle),
          std::nullopt,
          {Modification{Modification::Type::Ajouter, {}, std::move(fiche), "id", enFin}}};
}
Ecriture Ecriture::remplacer(std::string cle, std::string id, json::object fiche, std::string champ) {
  return {std::move(cle),
          std::nullopt,
          {Modification{Modification::Type::Remplacer, std::move(id), std::move(fiche), std::move(champ)}}};
}
Ecriture Ecriture::retirer(std::string cle, std::string id, std::string champ) {
  return {std::move(cle),
          std::nullopt,
          {Modification{Modification::Type::Retirer, std::move(id), {}, std::move(champ)}}};
}

namespace {
// The record a modification is about: its identity field holds exactly that text.
bool estLaFiche(const json::value& v, const Modification& m) {
  const json::object* o = v.if_object();
  if (!o) return false;
  // A number does not match a text: a record whose field holds 12 is not found by the id "12".
  const json::value* c = o->if_contains(m.champ);
  return c && c->is_string() && c->get_string() == m.id;
}
}  // namespace

void Store::rafraichir() {
  const std::int64_t v = support_->version();
  if (v != version_) {
    toutChange();
    version_ = v;
  }
}

void Store::toutChange() {
  cache_.clear();
  derives_.clear();
  // Lifts every counter at once without visiting the tables: with sequence_ at 7, epoque_ becomes
  // 8 and a table last changed at 5 now answers 8.
  epoque_ = ++sequence_;
}

void Store::changement(const std::string& cle) {
  // The counter comes from the common sequence, so the new value is above any that a kept view has
  // recorded for this table.
  changements_.insert_or_assign(cle, ++sequence_);
  // What was derived from the table is stale: let go of it now, so it holds no parsed table.
  std::erase_if(derives_, [&](const auto& d) {
    return std::find(d.second.cles.begin(), d.second.cles.end(), cle) != d.second.cles.end();
  });
}

std::uint64_t Store::compteur(std::string_view cle) {
  auto it = changements_.find(cle);
  return it == changements_.end() ? epoque_ : std::max(it->second, epoque_);
}

namespace {
// Applies changes not yet applied to a parsed table: in place when nobody else holds it.
template <class A>
void appliquerAttente(std::shared_ptr<json::value>& valeur, std::vector<A>& attente) {
  if (attente.empty()) return;
  // Another holder still reads these rows: the changes go to a copy and that holder keeps the
  // table as it was.
  if (valeur.use_count() > 1) valeur = std::make_shared<json::value>(*valeur);
  json::array& table = valeur->get_array();
  // The order matters, since each rank was taken after the changes queued before it. Two additions
  // at the head both carry rank 0, and the second ends up first.
  for (A& a : attente) {
    switch (a.type) {
      case Modification::Type::Ajouter:
        table.insert(table.begin() + static_cast<std::ptrdiff_t>(a.rang), std::move(a.fiche));
        break;
      case Modification::Type::Remplacer: table[a.rang] = std::move(a.fiche); break;
      case Modification::Type::Retirer: table.erase(table.begin() + static_cast<std::ptrdiff_t>(a.rang)); break;
    }
  }
  attente.clear();
}

bool toutObjets(const json::value& v) {
  // An empty array passes, so an empty list is also kept as rows.
  if (!v.is_array()) return false;
  for (const auto& e : v.get_array())
    if (!e.is_object()) return false;
  return true;
}
}  // namespace

void Store::appliquer(Entree& e) {
  if (e.attente.empty()) return;
  // These views may share ownership of the parsed value. Let go of them first, or the use count
  // would stay above one and force a copy with no outside reader.
  e.souple.reset();
  e.controlee.reset();
  e.entiere.reset();
  appliquerAttente(e.valeur, e.attente);
}

Store::Entree& Store::entree(std::string_view cle) {
  auto it = cache_.find(cle);
  if (it != cache_.end()) {
    // Queued changes are applied before the entry is handed out, so callers see every committed
    // record.
    appliquer(it->second);
    return it->second;
  }
  Entree e;
  // An empty text counts as absent: present stays false and the key is not reported as damaged.
  if (auto contenu = support_->contenu(cle); contenu && !contenu->texte.empty()) {
    e.present = true;
    e.enFiches = contenu->enFiches;
    e.positions = std::move(contenu->positions);
    boost::system::error_code ec;
    // A table is parsed into one block of its own: no allocation per record to make or free, and
    // the records lie close together; what a later write replaces is freed with the table.
    json::value v = analyserJson(contenu->texte, ec, json::make_shared_resource<json::monotonic_resource>());
    if (ec)
      e.lisible = false;
    else
      e.valeur = std::make_shared<json::value>(std::move(v));
  }
  // An absent key is cached too, sparing a second look at the medium. The reference holds until
  // the key is erased from the cache, which a commit does.
  return cache_.emplace(std::string(cle), std::move(e)).first->second;
}

Lignes Store::lireTable(std::string_view cle) {
  Entree& e = entree(cle);
  if (!e.valeur || !e.valeur->is_array()) return listeVide();
  // The filtered view is built at the first read and shared by later ones until a queued change
  // resets it.
  if (!e.souple)
    e.souple = filtrer(e.valeur, [](const json::value& v) {
      if (!v.is_object()) return false;
      const auto* id = v.get_object().if_contains("id");
      return id && id->is_string();
    });
  return e.souple;
}

TableControlee Store::lireTableControlee(std::string_view cle) {
  Entree& e = entree(cle);
  // Absent is not an error, unlike a stored text that does not parse or is not an array.
  if (!e.present) return {listeVide(), false};
  if (!e.valeur || !e.valeur->is_array()) return {listeVide(), true};
  if (!e.controlee) e.controlee = filtrer(e.valeur, [](const json::value& v) { return v.is_object(); });
  return {e.controlee, false};
}

Lignes Store::lireTableEntiere(std::string_view cle) {
  Entree& e = entree(cle);
  if (!e.valeur || !e.valeur->is_array()) return listeVide();
  // No copy: the view shares ownership of the parsed value and shows even the elements the other
  // readers drop.
  if (!e.entiere) e.entiere = Lignes(e.valeur, &e.valeur->get_array());
  return e.entiere;
}

json::object Store::lireObjet(std::string_view cle) {
  Entree& e = entree(cle);
  if (!e.valeur || !e.valeur->is_object()) return {};
  // Returns a copy, so the caller may edit it freely without touching the cached settings.
  return e.valeur->get_object();
}

std::optional<std::string> Store::lireTexte(std::string_view cle) { return support_->lire(cle); }

std::int64_t Store::parcourirTexte(std::string_view cle, const std::function<void(std::string_view)>& lecteur) {
  const auto n = support_->parcourir(cle, lecteur);
  if (!n) return 0;
  // A negative answer carries no usable count, so the elements are counted separately.
  return *n >= 0 ? *n : nombreElements(cle);
}

std::int64_t Store::nombreElements(std::string_view cle) {
  // Does not go through entree, so counting applies no queued change. For rows, positions is
  // already up to date even when the parsed value lags behind it.
  if (auto it = cache_.find(cle); it != cache_.end()) {
    const Entree& e = it->second;
    if (e.enFiches) return static_cast<std::int64_t>(e.positions.size());
    return e.valeur && e.valeur->is_array() ? static_cast<std::int64_t>(e.valeur->get_array().size()) : 0;
  }
  // Ask the medium for its row count first; only a table not kept as rows has its text read for
  // counting.
  if (auto n = support_->nombreFiches(cle)) return *n;
  const auto texte = support_->lire(cle);
  return texte ? elementsDuTableau(*texte) : 0;
}

bool Store::estEndommagee(std::string_view cle) {
  Entree& e = entree(cle);
  return e.present && (!e.valeur || !formeAttendue(cle, *e.valeur));
}

bool Store::ecrireTable(std::string_view cle, json::value valeur) {
  std::vector<Ecriture> liste;
  liste.push_back({std::string(cle), std::move(valeur)});
  return validerEcritures(std::move(liste)).ok;
}

// The state of one key while a commit runs. It leaves the readers' views behind in the cache
// entry, so that they do not count as holders of the parsed value.
struct Store::Travail {
  std::string cle;
  bool present = false;
  bool enFiches = false;
  std::vector<std::int64_t> positions;
  std::shared_ptr<json::value> valeur;
  std::vector<Attente> attente;
  // A text of this key was not well-formed UTF-8: the commit stops before writing it.
  bool texteInvalide = false;
};

namespace {
// No text that a backup could not carry reaches the file; the commit that built one is refused.
std::string noticeTexteInvalide(std::string_view cle) {
  return "Enregistrement refusé : un texte du registre « " + std::string(nomRegistre(cle)) +
         " » contient des caractères illisibles. Rien n’a été enregistré.";
}
}  // namespace

// Replaces the whole value of a key inside the open transaction. An array of objects goes to rows,
// anything else to one text. On false, t may no longer match the medium and the caller must cancel
// the commit.
bool Store::ecrireValeur(Travail& t, json::value valeur) {
  const bool enFiches = toutObjets(valeur);
  bool ok = true;
  if (!enFiches) {
    const std::string texte = texteJson(valeur);
    t.texteInvalide = !utf8Valide(texte);
    ok = !t.texteInvalide && support_->ecrire(t.cle, texte);
    t.positions.clear();
  } else {
    const json::array& neuve = valeur.get_array();
    std::vector<std::int64_t> positions(neuve.size());
    // Writes element j at positions[j], which must therefore be set before the call.
    auto ecrireDe = [&](std::size_t j) {
      const std::string texte = texteJson(neuve[j]);
      t.texteInvalide = !utf8Valide(texte);
      return !t.texteInvalide && support_->ecrireFiche(t.cle, positions[j], idDeFiche(neuve[j]), texte);
    };
    // Empties the table and numbers it from zero at even gaps: 0, ecartPositions, twice
    // ecartPositions, and so on. The gaps let later records be inserted without moving their
    // neighbours.
    auto toutReecrire = [&] {
      bool fait = support_->viderEnFiches(t.cle);
      for (std::size_t j = 0; fait && j < neuve.size(); ++j) {
        positions[j] = static_cast<std::int64_t>(j) * ecartPositions;
        fait = ecrireDe(j);
      }
      return fait;
    };
    if (!t.enFiches) {
      ok = toutReecrire();
    } else {
      // Only the records whose text changed: the common head and tail stay, the middle is
      // rewritten in place, the surplus removed or put between its neighbours.
      appliquerAttente(t.valeur, t.attente);
      const json::array& ancienne = t.valeur->get_array();
      const std::size_t n0 = ancienne.size(), n1 = neuve.size(), plusCourt = std::min(n0, n1);
      // From A B C D to A X C D, debut is 1 and fin is 2, so only X is written. The tail may not
      // reach back into the head: from A A to A, debut is 1, fin stays 0 and the second row is
      // removed.
      std::size_t debut = 0, fin = 0;
      while (debut < plusCourt && memeTexte(ancienne[debut], neuve[debut])) ++debut;
      while (fin < plusCourt - debut && memeTexte(ancienne[n0 - 1 - fin], neuve[n1 - 1 - fin])) ++fin;
      for (std::size_t j = 0; j < debut; ++j) positions[j] = t.positions[j];
      for (std::size_t j = 0; j < fin; ++j) positions[n1 - 1 - j] = t.positions[n0 - 1 - j];
      const std::size_t milieu0 = n0 - fin - debut, milieu1 = n1 - fin - debut, communs = std::min(milieu0, milieu1);
      for (std::size_t j = debut; ok && j < debut + communs; ++j) {
        // A changed record takes over the position of the one it replaces, so the order of the
        // rows holds.
        positions[j] = t.positions[j];
        if (!memeTexte(ancienne[j], neuve[j])) ok = ecrireDe(j);
      }
      for (std::size_t j = debut + communs; ok && j < n0 - fin; ++j) ok = support_->retirerFiche(t.cle, t.positions[j]);
      if (ok && milieu1 > communs) {
        const std::size_t nouveaux = milieu1 - communs, premier = debut + communs;
        const bool avant = premier > 0, apres = fin > 0;
        // The bounds are the positions already settled on each side of the insertion; a missing
        // side is replaced by 0 and not used in the formulas below.
        const std::int64_t bas = avant ? positions[premier - 1] : 0, haut = apres ? positions[n1 - fin] : 0;
        // The new positions must fall strictly between the bounds: a gap of 3 has room for 2
        // records, so 3 new ones force a renumbering.
        if (avant && apres && haut - bas <= static_cast<std::int64_t>(nouveaux)) {
          ok = toutReecrire();  // no room left between the neighbours: the table is numbered again
        } else {
          for (std::size_t k = 0; ok && k < nouveaux; ++k) {
            const auto r = static_cast<std::int64_t>(k);
            const auto m = static_cast<std::int64_t>(nouveaux);
            // Between 0 and 100, two records get 33 and 66. The test above guarantees a step of at
            // least 1, so positions stay distinct and ascending. At the tail they climb from bas,
            // at the head they end one gap below haut, and in an empty table they start at 0.
            positions[premier + k] = avant && apres ? bas + (haut - bas) / (m + 1) * (r + 1)
                                     : avant        ? bas + (r + 1) * ecartPositions
                                     : apres        ? haut - (m - r) * ecartPositions
                                                    : r * ecartPositions;
            ok = ecrireDe(premier + k);
          }
        }
      }
    }
    t.positions = std::move(positions);
  }
  t.enFiches = enFiches;
  t.present = true;
  t.valeur = std::make_shared<json::value>(std::move(valeur));
  // The new value is complete; a change still queued for the old one would be applied to the wrong
  // rows.
  t.attente.clear();
  return ok;
}

Validation Store::validerEcritures(std::vector<Ecriture> ecritures) {
  // Checked before the transaction opens, so a refusal here has nothing to cancel and leaves the
  // parsed tables in the cache.
  for (const auto& e : ecritures) {
    if (estEndommagee(e.cle)) return {false, noticeRegistreIllisible(e.cle)};
  }
  // Each key's parsed table leaves the cache for the commit: it comes back changed on success,
  // and is read again from the file on failure.
  std::vector<Travail> travaux;
  // A key named twice in one commit gets the same Travail, so the second change sees the first. A
  // new key can move the vector's elements, so a returned reference must not be kept across calls.
  auto travail = [&](const std::string& cle) -> Travail& {
    for (Travail& t : travaux)
      if (t.cle == cle) return t;
    Entree& e = entree(cle);
    Travail t{cle, e.present, e.enFiches, std::move(e.positions), std::move(e.valeur), {}};
    cache_.erase(cle);
    return travaux.emplace_back(std::move(t));
  };
  // Each failure after the transaction has opened goes through here. motif is filled only for an
  // unreadable text; otherwise it stays empty and enregistrer uses the caller's notice.
  auto echec = [&]() -> Validation {
    support_->annuler();
    Validation v;
    for (const Travail& t : travaux) {
      if (t.texteInvalide && v.motif.empty()) v.motif = noticeTexteInvalide(t.cle);
      cache_.erase(t.cle);
    }
    return v;
  };

  if (!support_->commencer()) return {};
  for (Ecriture& e : ecritures) {
    Travail& t = travail(e.cle);
    bool ok = true;
    // Neither a value nor record changes means that the key is removed.
    if (e.modifications.empty() && !e.valeur) {
      ok = support_->supprimer(e.cle);
      // Back to the absent state, so a later write of this key in the same commit does not reuse
      // old positions.
      t = Travail{e.cle};
    } else if (e.modifications.empty()) {
      ok = ecrireValeur(t, std::move(*e.valeur));
    } else if (!t.enFiches) {
      // A table kept verbatim (or absent) becomes rows with its first record change.
      json::array table;
      // Works on a copy, since readers may still hold the parsed table.
      if (t.valeur && t.valeur->is_array()) table = t.valeur->get_array();
      for (auto& m : e.modifications) {
        if (m.type == Modification::Type::Ajouter) {
          table.insert(m.enFin ? table.end() : table.begin(), json::value(std::move(m.fiche)));
          continue;
        }
        auto it = std::find_if(table.begin(), table.end(), [&](const json::value& v) { return estLaFiche(v, m); });
        // A record that is not found refuses the whole commit, including the keys already written
        // in it.
        if (it == table.end()) return echec();
        if (m.type == Modification::Type::Remplacer)
          *it = json::value(std::move(m.fiche));
        else
          table.erase(it);
      }
      // Rows result only if every element is an object; a single other element keeps the table as
      // one text.
      ok = ecrireValeur(t, json::value(std::move(table)));
    } else {
      for (std::size_t k = 0; ok && k < e.modifications.size(); ++k) {
        Modification& m = e.modifications[k];
        if (m.type == Modification::Type::Ajouter) {
          // One gap beyond the current end. At the head, positions run below zero: a first row at
          // 0 is preceded by one at -ecartPositions.
          const std::int64_t position = t.positions.empty() ? 0
                                        : m.enFin          ? t.positions.back() + ecartPositions
                                                           : t.positions.front() - ecartPositions;
          const std::size_t rang = m.enFin ? t.positions.size() : 0;
          json::value fiche(std::move(m.fiche));
          const std::string texte = texteJson(fiche);
          t.texteInvalide = !utf8Valide(texte);
          ok = !t.texteInvalide && support_->ecrireFiche(e.cle, position, idDeFiche(fiche), texte);
          // positions follows at once while the parsed table waits in attente, so adding a record
          // costs no copy of the table.
          t.positions.insert(t.positions.begin() + static_cast<std::ptrdiff_t>(rang), position);
          t.attente.push_back({m.type, rang, std::move(fiche)});
          continue;
        }
        // Finding a record needs the table as the earlier changes of this commit left it, with
        // ranks that match t.positions.
        appliquerAttente(t.valeur, t.attente);
        const json::array& table = t.valeur->get_array();
        std::size_t rang = 0;
        while (rang < table.size() && !estLaFiche(table[rang], m)) ++rang;
        if (rang == table.size()) return echec();
        if (m.type == Modification::Type::Remplacer) {
          json::value fiche(std::move(m.fiche));
          const std::string texte = texteJson(fiche);
          t.texteInvalide = !utf8Valide(texte);
          ok = !t.texteInvalide && support_->ecrireFiche(e.cle, t.positions[rang], idDeFiche(fiche), texte);
          t.attente.push_back({m.type, rang, std::move(fiche)});
        } else {
          ok = support_->retirerFiche(e.cle, t.positions[rang]);
          // The neighbours keep their positions; the gap left behind is harmless because only the
          // order counts.
          t.positions.erase(t.positions.begin() + static_cast<std::ptrdiff_t>(rang));
          t.attente.push_back({m.type, rang, nullptr});
        }
      }
    }
    if (!ok) return echec();
  }
  if (!support_->valider()) return echec();
  // Reached only after the medium has accepted the commit: a failed one moves no counter, and kept
  // views stay valid.
  for (Travail& t : travaux) {
    changement(t.cle);
    Entree neuve;
    neuve.present = t.present;
    neuve.enFiches = t.enFiches;
    neuve.positions = std::move(t.positions);
    neuve.valeur = std::move(t.valeur);
    // Still queued on purpose: changement has just dropped the derived values that could hold the
    // table, so the next read is more likely to apply the changes in place.
    neuve.attente = std::move(t.attente);
    cache_.insert_or_assign(t.cle, std::move(neuve));
  }
  return {true, {}};
}

void Store::enregistrer(std::vector<Ecriture> ecritures, std::string_view noticeRefus) {
  Validation v = validerEcritures(std::move(ecritures));
  // A precise motif from the commit takes precedence over the caller's general notice.
  if (!v.ok) throw Refus(v.motif.empty() ? std::string(noticeRefus) : v.motif);
}

bool Store::ecrireTexteBrut(std::string_view cle, std::string_view texte) {
  // No split into records means the text is stored verbatim, without being refused.
  auto fiches = decouperEnFiches(texte);
  if (!fiches) return support_->ecrire(cle, texte);
  bool ok = support_->viderEnFiches(cle);
  std::int64_t position = 0;
  for (std::size_t j = 0; ok && j < fiches->size(); ++j, position += ecartPositions)
    ok = support_->ecrireFiche(cle, position, (*fiches)[j].id, (*fiches)[j].texte);
  return ok;
}

bool Store::ecrireTextes(const std::vector<std::pair<std::string, std::optional<std::string>>>& textes) {
  // A text that is not well-formed UTF-8 is refused whole, before anything is written.
  for (const auto& [c, t] : textes)
    if (t && !utf8Valide(*t)) return false;
  // Only what was derived from the keys written is rebuilt: a backup's bookkeeping keeps every
  // page's kept view.
  for (const auto& [c, t] : textes) {
    // Done before the transaction opens: if it fails, the cost is only reading and deriving these
    // tables again.
    cache_.erase(c);
    changement(c);
  }
  if (!support_->commencer()) return false;
  for (const auto& [c, t] : textes) {
    // A key paired with no text is removed.
    if (!(t ? ecrireTexteBrut(c, *t) : support_->supprimer(c))) {
      support_->annuler();
      return false;
    }
  }
  if (!support_->valider()) {
    support_->annuler();
    return false;
  }
  return true;
}

bool Store::ecrireEnFlux(const std::function<bool(Support&)>& ecrire) {
  // ecrire works directly on the medium and may touch any key, so nothing parsed or derived can be
  // kept.
  toutChange();
  if (!support_->commencer()) return false;
  // The commit is attempted only when ecrire answers true; either failure cancels what was
  // written.
  if (!ecrire(*support_) || !support_->valider()) {
    support_->annuler();
    return false;
  }
  return true;
}

std::vector<std::string> Store::clesSauvegardees() {
  std::vector<std::string> cles = support_->cles();
  std::erase_if(cles, [](const std::string& c) { return estCleDeSuivi(c); });
  // Sorted here so that the order does not depend on how the medium lists its keys.
  std::sort(cles.begin(), cles.end());
  return cles;
}

std::string Store::maintenantIso() const { return texteIso(horloge_.maintenantMs()); }

}  // namespace kemora
