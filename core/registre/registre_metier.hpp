#pragma once
// The shared steps of every register's commands: read the table, check the form
// in its fixed order, build the record with its envelope (id, code, createdAt,
// updatedAt) over the stored fields it does not know, commit it with its linked
// writes, answer the notice and the page's window of rows. A register gives
// only its rules and its view; this adds:
//   "<page>.page"                 {recherche?, filtres?, tri?, debut?, nombre?}
//   → the paged view
//   "<page>.enregistrer"          {id?, fiche, page?}  → {ok: true, notice, id,
//   vue}
//                                                      | {ok: false, notice,
//                                                      champ} (form refused)
//   "<page>.supprimer"            {id, page?}          → {ok: true, notice,
//   vue}
//   "<page>.controlerSuppression" {id}                 → {refus: text | null}
//   "<page>.<action>"             {id, …, page?}       → as "enregistrer", for
//   each action
// "page" holds the paging arguments of the page, so the answer's view is the
// window it shows. Anything else that stops the command (record gone, deletion
// refused, damaged table, write refused) is a Refus: one French text, nothing
// changed. core/README.md walks through adding a register.
#include <boost/json.hpp>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/registre/formulaire.hpp"
#include "core/registre/pagination.hpp"
#include "core/registre/registre.hpp"

namespace kemora {

enum class LectureCode {
  TousChiffres,    // PIS-0001: every digit of a code read as one number
  ChiffresFinaux,  // BAS-0001: the run of digits at the end
};

struct NoticesRegistre {
  std::string cree, modifie, supprime;
  std::string introuvableModification, introuvableSuppression;
  std::string echecEcriture = "Erreur : impossible de sauvegarder.";
  // A refused write of a deletion, when the register says it otherwise; empty: echecEcriture.
  std::string echecSuppression;
  // Answered when the register refuses edits or deletions (append-only
  // registers).
  std::string nonModifiable = "Cette fiche ne se modifie pas.";
  std::string nonSupprimable = "Cette fiche ne se supprime pas.";
};

// An action on one stored record ("Transférer", "Clôturer", "Distribuer"…): its
// own checks and notice; the machinery finds the record, commits it with its
// linked writes, answers the view.
struct ActionRegistre {
  std::string nom;          // "transferer" → command "<page>.transferer" {id, …}
  std::string introuvable;  // the record is not in the table
  // Checks the arguments in their fixed order (RefusFormulaire keeps the dialog
  // open on its field, Refus stops the command) and changes the record in
  // place; answers the notice.
  std::function<std::string(Store&, json::object& fiche, const json::object& args)> appliquer;
  // Instead of appliquer, for an action whose writes come from a shared function (a stock
  // movement writes the article and its movement): adds the whole commit, the record's own
  // change included, and answers the notice; the machinery commits it, all or none.
  std::function<std::string(Store&, const json::object& fiche, const json::object& args, std::vector<Ecriture>& commit)>
      ecrire;
  // The refusal of the action's commit when it is not the register's (empty: notices.echecEcriture).
  std::string echecEcriture = {};
};

// What the machinery gives a new record besides its fields. A stored format without id
// (equipment, staff) gives only what it has always had.
struct Enveloppe {
  bool id = true;
  bool code = true;
  bool createdAt = true;
};

// A view whose rows are built one at a time: its other members (cards, choices…) in the order
// the page receives them, the number of rows and row i of the page's default order. The builder
// may hold the tables and figures it reads: the store lets the view go when one of them changes.
struct VueEnLignes {
  json::object autres;
  std::size_t nombre = 0;
  std::function<json::object(std::size_t)> ligne;
};

struct ReglesRegistre {
  std::string page;          // command prefix, the page's menu id: "pisciculteurs"
  std::string_view table;    // short table name: "pisciculteurs"
  std::string_view prefixe;  // code prefix: "PIS"
  // The text field a record is addressed by (the "id" the page sends back): "id", or "code" /
  // "matricule" for the formats that have no id. Never changed by an edit.
  std::string identite = "id";
  Enveloppe enveloppe;
  bool ajoutEnFin = false;  // a format kept oldest first: new records go after the last
  LectureCode lectureCode = LectureCode::TousChiffres;
  bool dateModification = false;  // updatedAt set at creation, at every edit and action
  // Append-only registers (movements, postings, journal entries) set both to
  // false.
  bool modifiable = true;
  bool supprimable = true;
  NoticesRegistre notices;
  // Short names of the other tables the view reads: the view is kept until one
  // of them (or the register's own) changes, and the page warns when one of
  // them cannot be read.
  std::vector<std::string_view> tablesLues;
  Pagination pagination;
  // A register whose codes follow a rule of their own (the next code from the
  // stored table); empty to use lectureCode.
  std::function<std::string(const json::array& table)> code;
  // A notice built from the saved record, asked after the commit so it sees the
  // new tables; empty to use notices.cree / notices.modifie.
  std::function<std::string(Store&, const json::object& fiche, bool creation)> noticeEnregistrement;
  // Checks the form in its fixed order, throwing RefusFormulaire (or Refus) at
  // the first failure, and answers the fields to store. When editing, stocke is
  // the stored record, or nullptr when it is gone (the machinery refuses after
  // the form's own checks).
  std::function<json::object(Store&, const json::object& formulaire, const json::object* stocke, bool edition)>
      controler;
  // The refusal of a deletion with the counts of the linked records; nothing
  // when it may go.
  std::function<std::optional<std::string>(Store&, const json::object& fiche)> refusSuppression;
  // Writes of other tables that go with a change of a record, committed in the
  // same transaction (all or none): avant is the stored record (nullptr on
  // creation), apres the record written (nullptr on deletion).
  std::function<std::vector<Ecriture>(Store&, const json::object* avant, const json::object* apres)> ecrituresLiees;
  // Records a new record brings with it in its commit, built once the record has its code and
  // createdAt (a purchase's article, movement, batch and expense); it may add to the record the
  // ids of what it creates, and refuse like controler.
  std::function<std::vector<Ecriture>(Store&, json::object& fiche)> creationLiee;
  std::vector<ActionRegistre> actions;
  // Everything the page shows, every row, in the page's default order.
  std::function<json::object(Store&)> vue;
  // Instead of vue, for a large register: the rows are built only for the window a page shows.
  std::function<VueEnLignes(Store&)> vueEnLignes;
  // Instead of vue, for a page whose cards follow its search
  // (pagination.rechercheDansLaVue).
  std::function<json::object(Store&, std::string_view recherche)> vueSelonRecherche;
};

void ajouterRegistreMetier(Registre& registre, ReglesRegistre regles);

// The whole view of a register built in rows, every row under "lignes" (exports, tests).
json::object vueEntiere(const VueEnLignes& vue);

// Every object of a table a deletion check reads; a table that cannot be read refuses with
// the damaged-register notice: a deletion must not trust an empty reading.
Lignes tableRattachee(Store& store, std::string_view table);
// Records of a table that point to a record by one of their fields (a linked row without id
// still counts); refused as above when the table cannot be read.
std::size_t compterRattaches(Store& store, std::string_view table, std::string_view champ, std::string_view id);

}  // namespace kemora
