#pragma once
// Tax settings (key "fiscalite") and the breakdown a sale keeps of the taxes ticked on it.
#include <boost/json.hpp>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/registre/registre.hpp"
#include "core/registre/saisie.hpp"
#include "core/store/decimal.hpp"
#include "core/store/store.hpp"

namespace kemora::ventes {

inline constexpr std::array<std::string_view, 11> pays{
    "Niger", "Burkina Faso", "Mali", "Sénégal", "Côte d’Ivoire", "Bénin", "Togo", "Guinée-Bissau", "Guinée",
    "Tchad", "Mauritanie"};

struct Taxe {
  std::string id, nom;
  double taux = 0;
  bool parDefaut = false;  // ticked when a sale dialog opens; false for a tax stored without it
};

struct ParametresFiscaux {
  std::string pays = "Niger", identifiantFiscal;
  std::vector<Taxe> taxes;
};

// Lenient: absent or damaged gives the defaults; only taxes with a text name and a finite rate
// from 0 to 100 are kept; a tax applies by default only when its `parDefaut` is true.
ParametresFiscaux lireParametresFiscaux(Store& store);
boost::json::object enObjet(const ParametresFiscaux& p);

// {pays, identifiantFiscal, ht, taxes: [{nom, taux, montant}], ttc}: the exact amount and each
// ticked tax (exact ht × rate) rounded to the whole franc, halves upward, in the settings' order.
// Nothing when an amount is beyond the largest safe whole number.
std::optional<boost::json::object> calculerFiscalite(const Decimal& montant, const ParametresFiscaux& p,
                                                     std::span<const std::string> cochees);
// quantite × prixUnitaire of a form, exact as typed; nothing when either is not a number.
std::optional<Decimal> montantDuFormulaire(const Saisie& s);

// Largest whole number a JavaScript number holds exactly: amounts beyond it are refused.
inline constexpr double entierSurMaximum = 9007199254740991.0;

// "fiscalite.lire", ".enregistrer" {pays?, identifiantFiscal?}, ".ajouterTaxe" {nom, taux},
// ".retirerTaxe" {id}, ".parDefaut" {id, parDefaut}: each change writes the whole object.
void enregistrerCommandesFiscalite(Registre& registre);

}  // namespace kemora::ventes
