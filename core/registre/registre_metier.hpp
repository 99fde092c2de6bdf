#pragma once
// The shared steps of every register's commands: read the table, check the form in its fixed
// order, build the record with its envelope (id, code, createdAt, updatedAt) over the stored
// fields it does not know, commit, answer the notice and the refreshed page view.
// A register gives only its rules and its view; this adds four commands:
//   "<page>.page"                 {}               → the view
//   "<page>.enregistrer"          {id?, fiche}     → {ok: true, notice, id, vue}
//                                                   | {ok: false, notice, champ} (form refused)
//   "<page>.supprimer"            {id}             → {ok: true, notice, vue}
//   "<page>.controlerSuppression" {id}             → {refus: text | null}
// Anything else that stops the command (record gone, deletion refused, write refused) is a
// Refus: one French text, nothing changed.
#include <boost/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/registre/formulaire.hpp"
#include "core/registre/registre.hpp"

namespace kemora {

enum class LectureCode {
  TousChiffres,     // PIS-0001: every digit of a code read as one number
  ChiffresFinaux,   // BAS-0001: the run of digits at the end
};

struct NoticesRegistre {
  std::string cree, modifie, supprime;
  std::string introuvableModification, introuvableSuppression;
  std::string echecEcriture = "Erreur : impossible de sauvegarder.";
};

struct ReglesRegistre {
  std::string page;          // command prefix, the page's menu id: "pisciculteurs"
  std::string_view table;    // short table name: "pisciculteurs"
  std::string_view prefixe;  // code prefix: "PIS"
  LectureCode lectureCode = LectureCode::TousChiffres;
  bool dateModification = false;  // updatedAt set at creation and at every edit
  NoticesRegistre notices;
  // A register whose codes follow a rule of their own (the next code from the stored table);
  // empty to use lectureCode.
  std::function<std::string(const json::array& table)> code;
  // A notice built from the saved record, asked after the commit so it sees the new tables;
  // empty to use notices.cree / notices.modifie.
  std::function<std::string(Store&, const json::object& fiche, bool creation)> noticeEnregistrement;
  // Checks the form in its fixed order, throwing RefusFormulaire (or Refus) at the first
  // failure, and answers the fields to store. When editing, stocke is the stored record, or
  // nullptr when it is gone (the machinery refuses after the form's own checks).
  std::function<json::object(Store&, const json::object& formulaire, const json::object* stocke, bool edition)>
      controler;
  // The refusal of a deletion with the counts of the linked records; nothing when it may go.
  std::function<std::optional<std::string>(Store&, const json::object& fiche)> refusSuppression;
  // Everything the page shows, in one answer.
  std::function<json::object(Store&)> vue;
};

void ajouterRegistreMetier(Registre& registre, ReglesRegistre regles);

// Records of a table that point to a record by one of their fields, read afresh with the
// reader that keeps every object (a linked row without id still counts).
std::size_t compterRattaches(Store& store, std::string_view table, std::string_view champ, std::string_view id);

}  // namespace kemora
