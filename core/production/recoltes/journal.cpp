// The journal of an entry into stock, found at start (an entry interrupted by an older version,
// or a restored backup): each record it holds is added where it is missing, once, and the journal
// removed, in one commit. A journal that cannot be replayed stops with its text and changes nothing.
#include "core/production/recoltes/recoltes.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/index.hpp"
#include "core/store/json_texte.hpp"

namespace kemora::recoltes {

namespace {

struct Reprise {
  bool journal = false;               // a journal is stored
  std::optional<std::string> arret;   // why it cannot be replayed
  std::vector<Ecriture> ecritures;    // the missing records and the journal's removal
};

const json::object* membre(const json::object& o, std::string_view nom) {
  const auto* v = o.if_contains(nom);
  return v && v->is_object() ? &v->get_object() : nullptr;
}

bool texteNonVide(const json::object* o, std::string_view champ) {
  const auto* v = o ? o->if_contains(champ) : nullptr;
  return v && v->is_string() && !v->get_string().empty();
}

Reprise preparer(Store& store) {
  const std::string_view cleJournal = cle("productionJournal");
  const std::optional<std::string> texte = store.lireTexte(cleJournal);
  if (!texte || texte->empty()) return {};
  Reprise r;
  r.journal = true;
  boost::system::error_code ec;
  const json::value v = analyserJson(*texte, ec);
  const json::object* journal = !ec && v.is_object() ? &v.get_object() : nullptr;
  const json::object* posting = journal ? membre(*journal, "posting") : nullptr;
  const json::object* stock = journal ? membre(*journal, "stock") : nullptr;
  const json::object* movement = journal ? membre(*journal, "movement") : nullptr;
  if (!texteNonVide(posting, "productionId") || !texteNonVide(movement, "id") || !texteNonVide(stock, "id") ||
      texteChamp(*posting, "movementId") != texteChamp(*movement, "id") ||
      texteChamp(*posting, "stockId") != texteChamp(*stock, "id")) {
    r.arret = noticeJournalInvalide;
    return r;
  }
  const TableControlee entrees = store.lireTableControlee(cle("productionEntrees"));
  if (entrees.erreur) {
    r.arret = noticeEntreesIllisibles;
    return r;
  }
  // The stock and movement tables are added to, never rebuilt from an empty reading.
  for (std::string_view t : {"stocks", "mouvements"})
    if (store.estEndommagee(cle(t))) {
      r.arret = noticeRegistreIllisible(cle(t));
      return r;
    }
  const std::string_view recolteId = texteChamp(*posting, "productionId");
  bool entreeConnue = false;
  for (const auto& e : *entrees.lignes) {
    const json::object& o = e.get_object();
    if (texteChamp(o, "productionId") != recolteId) continue;
    if (texteChamp(o, "movementId") != texteChamp(*movement, "id")) {
      r.arret = noticeConflit;
      return r;
    }
    entreeConnue = true;
  }
  auto ajouterSiAbsent = [&](std::string_view table, const json::object& fiche) {
    const IndexParId index = indexParId(*store.lireTable(cle(table)));
    if (!index.contains(texteChamp(fiche, "id"))) r.ecritures.push_back(Ecriture::ajouter(std::string(cle(table)), fiche));
  };
  ajouterSiAbsent("stocks", *stock);
  ajouterSiAbsent("mouvements", *movement);
  if (!entreeConnue) r.ecritures.push_back(Ecriture::ajouter(std::string(cle("productionEntrees")), *posting));
  r.ecritures.push_back(Ecriture{std::string(cleJournal), std::nullopt});
  return r;
}

}  // namespace

std::optional<std::string> reprendreJournal(Store& store) {
  Reprise r = preparer(store);
  if (!r.journal) return std::nullopt;
  if (r.arret) return r.arret;
  const Validation v = store.validerEcritures(std::move(r.ecritures));
  if (!v.ok)
    return v.motif.empty() ? "Reprise de l’entrée en stock interrompue impossible : rien n’a été modifié. " +
                                 std::string(noticeJournalEnAttente)
                           : v.motif;
  return std::nullopt;
}

std::optional<std::string> journalEnAttente(Store& store) {
  Reprise r = preparer(store);
  if (!r.journal) return std::nullopt;
  return r.arret ? r.arret : std::string(noticeJournalEnAttente);
}

}  // namespace kemora::recoltes
