#pragma once
// Reading what a form sends: texts as typed, numbers as a number input gives them, and the
// refusal that names the field to mark.
#include <boost/json.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "core/store/refus.hpp"

namespace kemora {

namespace json = boost::json;

// A refusal of a form: the notice, and the field the dialog marks (empty when none).
class RefusFormulaire : public Refus {
 public:
  RefusFormulaire(std::string champ, const std::string& notice) : Refus(notice), champ_(std::move(champ)) {}
  const std::string& champ() const { return champ_; }

 private:
  std::string champ_;
};

// The text of a field: a text as it is, a number as JavaScript prints it, anything else empty.
std::string texteDuChamp(const json::object& formulaire, std::string_view nom);
// A number typed in a form: a finite number, or a text in decimal notation (blank reads as 0,
// as a number input gives it); nothing for anything else.
std::optional<double> nombreDuChamp(const json::object& formulaire, std::string_view nom);
// A plain decimal typed by a user: optional sign, digits, one decimal separator (the first
// comma reads as a point); a JSON number as it is. Nothing for an empty field, hexadecimal,
// an exponent, "Infinity" or anything else.
std::optional<double> decimalSaisi(std::string_view texte);
std::optional<double> decimalDuChamp(const json::object& formulaire, std::string_view nom);
// The field's value for a record: what the form gives, else (a field the form left out) the
// value of the model, the stored record when editing or the defaults when creating.
json::value valeurOuModele(const json::object& formulaire, const json::object& modele, std::string_view nom);

}  // namespace kemora
