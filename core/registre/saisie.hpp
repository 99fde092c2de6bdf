#pragma once
// Reading a form field by its kind, once for every register: a name or short text, a note, a
// calendar date, a time, a number, a choice from a list, a link to a record of a table.
// A value of the wrong JSON type is refused with the field's notice, never turned into
// something else. A field the form leaves out takes the model's value (the stored record when
// editing, the defaults when creating).
//   const json::object modele = stocke ? *stocke : nouveau(store);
//   const Saisie s(formulaire, modele, stocke);
//   fiche["nom"] = s.texte("nom", Espaces::Retires);
//   fiche["sexe"] = s.choix("sexe", sexes);
//   const std::string date = s.date("date", "Date de transfert invalide.");
//   const std::string fermeId = s.lien("fermeId", fermes, "Choisissez une ferme.");
#include <boost/json.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/registre/formulaire.hpp"
#include "core/store/index.hpp"

namespace kemora {

// Names and short texts, and notes, in characters (not bytes).
inline constexpr std::size_t longueurTexteCourt = 200;
inline constexpr std::size_t longueurNote = 5000;

enum class Espaces { Gardes, Retires };
enum class Lien { Obligatoire, Facultatif };

inline constexpr std::string_view noticeChoixHorsListe = "Choisissez une valeur de la liste.";

class Saisie {
 public:
  // stocke: the record being edited, nullptr when creating. Its values may stay as they are
  // when the form gives them back unchanged (an older record saved without touching them).
  Saisie(const json::object& formulaire, const json::object& modele, const json::object* stocke = nullptr)
      : formulaire_(formulaire), modele_(modele), stocke_(stocke) {}
  // The model is read for as long as the reader lives: never a temporary.
  Saisie(const json::object&, json::object&&, const json::object* = nullptr) = delete;
  // A form with nothing behind it (a new reading, a move): a field left out reads as absent.
  explicit Saisie(const json::object& formulaire) : Saisie(formulaire, sansModele()) {}

  // A name or short text of at most 200 characters; Espaces::Retires trims it first.
  json::value texte(std::string_view champ, Espaces espaces = Espaces::Gardes) const;
  // A text of at most `longueur` characters (a register with its own limit).
  json::value texte(std::string_view champ, Espaces espaces, std::size_t longueur) const;
  // A note of at most 5,000 characters.
  json::value note(std::string_view champ, Espaces espaces = Espaces::Gardes) const;
  // One of the values of the list; anything else is refused with the notice.
  json::value choix(std::string_view champ, std::span<const std::string_view> liste,
                    std::string_view notice = noticeChoixHorsListe) const;
  // The same for a list known by its membership test (a reference table's keys).
  json::value choix(std::string_view champ, const std::function<bool(std::string_view)>& dansLaListe,
                    std::string_view notice = noticeChoixHorsListe) const;
  // A real calendar date YYYY-MM-DD; empty, impossible or not a text is refused with the notice.
  std::string date(std::string_view champ, std::string_view notice) const;
  // A time of day HH:MM (00:00 to 23:59); anything else is refused with the notice.
  std::string heure(std::string_view champ, std::string_view notice) const;
  // A number as a number input gives it (text or number); nothing for anything else.
  std::optional<double> nombre(std::string_view champ) const;
  // A decimal typed by a user (the first comma reads as a point); nothing for anything else.
  std::optional<double> decimal(std::string_view champ) const;
  // The id of a record of the table (indexed by id). Empty is refused unless the link is
  // Facultatif; an id the table does not hold, or a value that is not a text, always is.
  std::string lien(std::string_view champ, const IndexParId& table, std::string_view notice,
                   Lien genre = Lien::Obligatoire) const;

  // The value as it is when it is a text (empty when absent); anything else is refused with the
  // notice. For fields whose checks come later in the form's order (an id looked up further on).
  std::string_view texteExact(std::string_view champ, std::string_view notice) const;
  // The value the record gets: the form's, else the model's (absent from both: nullptr).
  const json::value* valeur(std::string_view champ) const;
  // True when the record being edited already holds exactly this value in the field.
  bool inchange(std::string_view champ, const json::value& v) const;
  // The empty object a form without a model reads from.
  static const json::object& sansModele();

 private:
  json::value texteBorne(std::string_view champ, Espaces espaces, std::size_t longueur, std::string_view notice) const;

  const json::object& formulaire_;
  const json::object& modele_;
  const json::object* stocke_;
};

// The "id" of a save: absent or empty for a new record, else the text id of the record to edit.
// Any other value is refused (a number must never create a record).
std::string identifiantDeFiche(const json::object& args);

// The form of a save ("fiche"): empty when absent; anything but an object is refused.
const json::object& ficheDuFormulaire(const json::object& args);

// Characters of a UTF-8 text.
std::size_t nombreDeCaracteres(std::string_view texte);
// HH:MM of a real time of day.
bool heureValide(std::string_view heure);

}  // namespace kemora
