// The money a pond costs and earns while in use: pumping and labour every month or so, feed
// bought, fish sold; a few entries carry the origin of the module that booked them.
#include "bench/generateur/atelier.hpp"

#include <array>

#include "core/store/dates.hpp"

namespace kemora::generateur::detail {

namespace {
// One kind of entry. The amount is drawn in steps of 500, so keep both bounds multiples of 500 or
// the range shifts: 5'000 to 30'000 becomes a draw from 10 to 60, and 37 gives 18'500.
struct Modele {
  std::string_view type, categorie, libelle;
  int minimum, maximum;  // FCFA
};
constexpr std::array<Modele, 6> modeles{{
    {"Dépense", "Énergie et pompage", "Carburant de la motopompe", 5'000, 30'000},
    {"Dépense", "Main-d’œuvre", "Salaire du gardien", 25'000, 45'000},
    {"Dépense", "Aliment", "Achat d'aliment granulé", 40'000, 250'000},
    {"Dépense", "Transport", "Transport du poisson au marché", 3'000, 15'000},
    {"Recette", "Vente de poissons", "Vente de tilapia frais", 50'000, 400'000},
    {"Recette", "Vente d'alevins", "Vente d'alevins aux voisins", 10'000, 80'000},
}};
constexpr std::array<std::string_view, 4> modes{"Espèces", "Mobile Money", "Virement", "Autre"};
}  // namespace

// Records start as FIN-0000; enOrdre later sorts them on createdAt and writes the real codes. The
// first entry falls at least 10 days after debut, so a very short activity books nothing.
void operationsFinancieres(Atelier& a, const Activite& activite) {
  Alea& r = a.alea;
  for (std::int64_t d = activite.debut + r.entre(10, 30); d <= activite.fin; d += r.entre(20, 45)) {
    const Modele& m = r.parmi(modeles);
    // The type is tested first, so an income entry uses up no random number here; swapping the
    // tests would shift the later draws of a seed. A health entry replaces label, category and
    // payment mode but keeps the drawn model's amount range.
    const bool sante = m.type == "Dépense" && r.chance(0.05);
    json::object e{{"id", r.identifiant()},
                   {"code", "FIN-0000"},
                   {"type", m.type},
                   {"dateOperation", texteDate(d)},
                   {"libelle", sante ? std::string_view("Traitement antiparasitaire") : m.libelle},
                   {"categorie", sante ? std::string_view("Santé et traitements") : m.categorie},
                   {"montant", r.entre(m.minimum / 500, m.maximum / 500) * 500},
                   {"modePaiement", sante ? std::string_view("Espèces") : r.parmi(modes)},
                   {"observations", r.chance(0.2) ? "Pièce justificative classée" : ""},
                   {"createdAt", instant(d, r.entre(480, 1080))}};
    if (sante) e["origine"] = "Santé SAN-" + std::to_string(r.entre(1, 9999));
    a.ajouter(a.finances, std::move(e));
  }
}

}  // namespace kemora::generateur::detail
