// Each report's columns and the cells of one record; look-ups go through id maps built once.
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "core/comptes/finances/finances.hpp"
#include "core/commerce/ventes/encaissements.hpp"

#include "core/oversight/rapports/catalogue.hpp"
#include "core/production/figures/bassin.hpp"
#include "core/production/figures/etat_lot.hpp"
#include "core/production/recoltes/recoltes.hpp"
#include "core/registre/annulation.hpp"
#include "core/registre/statuts.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/dates.hpp"
#include "core/store/index.hpp"
#include "core/store/nombres.hpp"

namespace kemora {

namespace {

using Objet = boost::json::object;
// The dash stands in for a lot, pond or breeder whose id finds no record, the other text for a
// farm or a fish farmer, so a row with a missing link still prints in full.
constexpr std::string_view tiret = "—", nonRattache = "Non rattaché";

// if_contains gives a null pointer for an absent field, and that pointer goes on to Cellule::lue
// unchecked.
Cellule lu(const Objet& f, std::string_view champ) { return Cellule::lue(f.if_contains(champ)); }
Cellule texte(std::string t) { return Cellule::de(std::move(t)); }
// "{x, n}?": empty unless the field is a finite number.
Cellule mesure(const Objet& f, std::string_view champ, int decimales) {
  const auto* v = f.if_contains(champ);
  // A reading stored as text, such as "7.2", is not converted: it gives an empty cell, and so does
  // an absent field. An empty cell says "not measured", which a 0 would not.
  if (!v || !v->is_number()) return {};
  // is_number accepts signed, unsigned and floating values alike, and to_number turns any of them
  // into a double, so 7 and 7.0 give the same cell.
  const double x = v->to_number<double>();
  return std::isfinite(x) ? Cellule::de(x, decimales) : Cellule{};
}

// What the format needs: the PDF is read, the CSV is added up in a spreadsheet.
struct Format {
  // The format is fixed for a whole table: titles and cells must come from the same Format, or a
  // CSV figure would lose the unit that its title is meant to carry.
  FormatRapport f;
  bool csv() const { return f == FormatRapport::Csv; }
  // A stored date: dd/mm/yyyy in the PDF, as stored (YYYY-MM-DD, which a spreadsheet reads) in the CSV.
  Cellule date(const Objet& fiche, std::string_view champ) const {
    // Only a non-empty string is reformatted for the PDF. An absent, empty or non-text date goes
    // to Cellule::lue in both formats, so afficherDate never receives an empty text.
    const auto* v = fiche.if_contains(champ);
    if (!csv() && v && v->is_string() && !v->get_string().empty()) return texte(afficherDate(v->get_string()));
    return Cellule::lue(v);
  }
  // A figure with its unit: "49,5 kg" in the PDF; in the CSV the bare number, its unit in the title.
  Cellule mesure(double x, int decimales, std::string_view unite) const {
    // Takes a figure already computed, unlike the free function of the same name, which reads a
    // field. The CSV cell stays a number, so a spreadsheet can add it up; the PDF cell is text.
    if (csv()) return Cellule::de(x, decimales);
    return texte(afficherNombre(x, decimales) + " " + std::string(unite));
  }
  // A title whose unit the CSV's cells leave out: "Biomasse (kg)" there, "Biomasse" in the PDF.
  std::string titre(std::string_view titre, std::string_view unite) const {
    // Goes with mesure above: a column whose cells come from x.mesure needs its title from here
    // with the same unit, or a fixed title beside a unit column.
    return csv() ? std::string(titre) + " (" + std::string(unite) + ")" : std::string(titre);
  }
};

// The look-ups of the rows, each map built on first use.
class Recherches {
 public:
  // Keeps a reference to the sources, and the indexes lead to the records themselves, so the
  // sources must outlive this object and stay unchanged while it is in use.
  explicit Recherches(const SourcesRapports& s) : s_(s) {}
  // Lots and ponds are looked up through the production context, so these two methods need no
  // index here and can be const; the other three fill their map and cannot.
  std::string codeLot(std::string_view id) const {
    const Objet* l = s_.production->lot(id);
    return l ? texteLu(*l, "code") : std::string(tiret);
  }
  std::string nomBassin(std::string_view id) const {
    const Objet* b = s_.production->bassin(id);
    return b ? texteLu(*b, "nom") : std::string(tiret);
  }
  std::string geniteur(std::string_view id) {
    // An empty map means "not built yet". A source that yields no entry is therefore indexed again
    // at each call, which changes nothing in the answer.
    if (geniteurs_.empty()) geniteurs_ = indexParId(*s_.geniteurs);
    auto it = geniteurs_.find(id);
    return it != geniteurs_.end() ? texteLu(*it->second, "identifiant") : std::string(tiret);
  }
  std::string ferme(std::string_view id) {
    if (fermes_.empty()) fermes_ = indexParId(*s_.fermes);
    auto it = fermes_.find(id);
    return it != fermes_.end() ? texteLu(*it->second, "nom") : std::string(nonRattache);
  }
  std::string pisciculteur(std::string_view id) {
    if (pisciculteurs_.empty()) pisciculteurs_ = indexParId(*s_.pisciculteurs);
    auto it = pisciculteurs_.find(id);
    return it != pisciculteurs_.end() ? texteLu(*it->second, "prenom") + " " + texteLu(*it->second, "nom")
                                      : std::string(nonRattache);
  }

 private:
  const SourcesRapports& s_;
  IndexParId geniteurs_, fermes_, pisciculteurs_;
};

// "{quantite} {unite}" in the PDF (French number); in the CSV the number, then the unit in its own cell.
void ajouterQuantite(LigneRapport& l, const Objet& f, Format x) {
  // Adds two cells in the CSV and one in the PDF, so a report that calls this must insert a
  // "Unité" title right after "Quantité" for the CSV, or its later cells slide under the wrong
  // titles.
  const auto* q = f.if_contains("quantite");
  // A quantity that is not a number skips the French formatting and is printed through texteLu; in
  // the CSV Cellule::lue takes the value whatever its type.
  const bool nombre = q && q->is_number();
  if (x.csv()) {
    l.push_back(Cellule::lue(q));
    l.push_back(lu(f, "unite"));
    return;
  }
  l.push_back(texte((nombre ? afficherNombre(q->to_number<double>(), 20) : texteLu(f, "quantite")) + " " +
                    texteLu(f, "unite")));
}

Tableau pisciculteurs(const SourcesRapports& s) {
  Tableau t{{"Code", "Nom", "Téléphone", "Région", "Commune", "Village", "Espèce principale", "Statut"}, {}};
  pourChaqueFiche(*s.pisciculteurs, [&](const Objet& f) {
    // First name and name are joined into one text cell, in the same order as
    // Recherches::pisciculteur gives them, so a person reads the same here and in the farms
    // report.
    t.lignes.push_back({lu(f, "code"), texte(texteLu(f, "prenom") + " " + texteLu(f, "nom")), lu(f, "telephone"),
                        lu(f, "region"), lu(f, "commune"), lu(f, "village"), lu(f, "especePrincipale"), lu(f, "statut")});
  });
  return t;
}

Tableau fermes(const SourcesRapports& s, Recherches& r) {
  Tableau t{{"Code", "Ferme", "Pisciculteur", "Type / système", "Source d'eau", "Localisation", "Surface (ha)",
             "Orientation", "Bassins"},
            {}};
  // Ponds are counted in one pass before the farms are listed, so each farm costs one look-up
  // instead of a walk through every pond. The keys are views into the pond records, which must not
  // change while the map is used.
  std::unordered_map<std::string_view, double> bassins;
  pourChaqueFiche(s.production->bassins(), [&](const Objet& b) { ++bassins[texteChamp(b, "fermeId")]; });
  pourChaqueFiche(*s.fermes, [&](const Objet& f) {
    const std::string commune = texteLu(f, "commune");
    const std::string_view id = texteChamp(f, "id");
    // Ponds whose farm id reads as empty gather under the empty key, and the test on id below
    // keeps a farm without an id from claiming them. Three ponds naming the same farm give it 3; a
    // farm that no pond names shows 0, not an empty cell.
    const auto nb = bassins.find(id);
    t.lignes.push_back({lu(f, "code"), lu(f, "nom"), texte(r.pisciculteur(texteChamp(f, "pisciculteurId"))),
                        texte(texteLu(f, "type") + " · " + texteLu(f, "systeme")), lu(f, "sourceEau"),
                        commune.empty() ? lu(f, "region") : texte(commune), lu(f, "superficie"), lu(f, "orientation"),
                        Cellule::de(nb != bassins.end() && !id.empty() ? nb->second : 0.0)});
  });
  return t;
}

Tableau bassins(const SourcesRapports& s, Recherches& r, std::string_view jour) {
  Tableau t{{"Code", "Bassin", "Type", "Ferme", "Surface (m²)", "Profondeur (m)", "Volume (m³)", "Densité max (kg/m³)",
             "État"},
            {}};
  const ContexteProduction& ctx = *s.production;
  pourChaqueFiche(ctx.bassins(), [&](const Objet& b) {
    // Volume and state are worked out at export time, not copied from the record, and the state
    // depends on the day given by the caller: the same data can give another table on another day.
    t.lignes.push_back({lu(b, "code"), lu(b, "nom"), lu(b, "type"), texte(r.ferme(texteChamp(b, "fermeId"))),
                        lu(b, "surface"), lu(b, "profondeur"), Cellule::de(volumeBassin(&b), 1), lu(b, "densiteMax"),
                        texte(statutBassin(ctx, b, jour).libelle)});
  });
  return t;
}

// A const Recherches is enough here, since the only look-up is nomBassin, which builds no index.
Tableau lots(const SourcesRapports& s, const Recherches& r, Format x) {
  Tableau t{{"Code", "Lot", "Espèce / souche", "Bassin", "Empoissonnement", "Nombre initial", "Effectif",
             x.titre("Survie", "%"), x.titre("Poids moyen", "g"), x.titre("Biomasse", "kg"), "Statut"},
            {}};
  const ContexteProduction& ctx = *s.production;
  pourChaqueFiche(ctx.lots(), [&](const Objet& l) {
    // Head count, survival, mean weight and biomass all come from this one computed state, so the
    // figures of a row agree with each other. Only the initial number is read from the record.
    const EtatLot e = etatDuLot(ctx, l);
    std::string espece = texteLu(l, "espece");
    // The separator is added only when there is a strain, so a lot without one shows its species
    // alone, with no trailing dot.
    if (const std::string souche = texteLu(l, "souche"); !souche.empty()) espece += " · " + souche;
    // Survival is optional: without a value the cell stays empty, as 0 % would read as a lot
    // entirely lost.
    t.lignes.push_back({lu(l, "code"), lu(l, "nom"), texte(std::move(espece)), texte(r.nomBassin(texteChamp(l, "bassinId"))),
                        x.date(l, "dateEmpoissonnement"), lu(l, "nombreInitial"), Cellule::de(e.effectif),
                        e.survie ? x.mesure(*e.survie, 1, "%") : Cellule{}, x.mesure(e.poidsMoyen, 1, "g"),
                        x.mesure(e.biomasse, 1, "kg"),
                        lu(l, "statut")});
  });
  return t;
}

Tableau sante(const SourcesRapports& s, Recherches& r, Format x) {
  Tableau t{{"Code", "Date", "Type", "Cible", "Morts", "Cause / motif", "Produit", "Intervenant", x.titre("Coût", "FCFA")},
            {}};
  pourChaqueFiche(*s.production->tables().sante, [&](const Objet& f) {
    // The target decides which id is followed: the breeder's for "Géniteur", the lot's for any
    // other value, an absent one included. An id that finds nothing prints as a dash.
    const std::string cible = memeStatut(texteChamp(f, "cible"), "Géniteur") ? r.geniteur(texteChamp(f, "geniteurId"))
                                                                          : r.codeLot(texteChamp(f, "lotId"));
    t.lignes.push_back({lu(f, "code"), x.date(f, "date"), lu(f, "type"), texte(cible), lu(f, "nbMorts"), lu(f, "motif"),
                        lu(f, "produit"), lu(f, "veterinaire"), lu(f, "cout")});
  });
  return t;
}

Tableau ecloserie(const SourcesRapports& s, Recherches& r, Format x) {
  Tableau t{{"Code", "Femelle", "Mâle / méthode", "Ponte", "Œufs", "Issue", "Larves", "Alevins", "Lot créé"}, {}};
  pourChaqueFiche(*s.reproduction, [&](const Objet& f) {
    // An empty male id means that the method is shown in its place. An empty lot id leaves the
    // last cell empty, whereas an id that finds no lot gives a dash: "no lot made" and "lot not
    // found" stay apart.
    const std::string_view male = texteChamp(f, "maleId"), lot = texteChamp(f, "lotId");
    t.lignes.push_back({lu(f, "code"), texte(r.geniteur(texteChamp(f, "femelleId"))),
                        male.empty() ? lu(f, "methode") : texte(r.geniteur(male)), x.date(f, "datePonte"), lu(f, "nbOeufs"),
                        lu(f, "issue"), lu(f, "nbLarves"), lu(f, "nbAlevins"), lot.empty() ? Cellule{} : texte(r.codeLot(lot))});
  });
  return t;
}

Tableau echantillonnages(const SourcesRapports& s, const Recherches& r, Format x) {
  Tableau t{{"Code", "Lot", "Date", "Pesés", "Poids total (g)", "Poids moyen (g)", "Taille (cm)"}, {}};
  pourChaqueFiche(*s.production->tables().echantillonnages, [&](const Objet& f) {
    // A mean size that reads as 0 counts as not measured and leaves its cell empty; a printed 0
    // would pull down an average made in the spreadsheet.
    const bool sansTaille = nombreChamp(f, "tailleMoyenne") == 0;
    t.lignes.push_back({lu(f, "code"), texte(r.codeLot(texteChamp(f, "lotId"))), x.date(f, "date"), lu(f, "nbPeses"),
                        lu(f, "poidsTotal"), Cellule::de(nombreChamp(f, "poidsMoyen"), 1),
                        sansTaille ? Cellule{} : lu(f, "tailleMoyenne")});
  });
  return t;
}

Tableau eau(const SourcesRapports& s, const Recherches& r, Format x) {
  Tableau t{{"Code", "Bassin", "Date", "Temp. (°C)", "O2 (mg/L)", "pH", "Ammoniac (mg/L)", "Nitrites (mg/L)",
             "Secchi (cm)"},
            {}};
  pourChaqueFiche(*s.eau, [&](const Objet& f) {
    // Date and hour share one cell, so it is text in both formats; the CSV keeps the stored form
    // of the date in front of the hour. The readings go through the free mesure, so one that is
    // missing leaves its cell empty, and their units stand in the titles of both formats.
    t.lignes.push_back({lu(f, "code"), texte(r.nomBassin(texteChamp(f, "bassinId"))),
                        texte(texteCellule(x.date(f, "date")) + " " + texteLu(f, "heure")), mesure(f, "temperature", 1),
                        mesure(f, "oxygene", 1), mesure(f, "ph", 1), mesure(f, "ammoniac", 2), mesure(f, "nitrites", 2),
                        mesure(f, "transparence", 0)});
  });
  return t;
}

Tableau tableRecoltes(const SourcesRapports& s, Recherches& r, Format x) {
  Tableau t{{"Code", "Produit", "Pêche", "Lot", "Ferme", "Date", "Poissons", "Quantité", x.titre("Prix unitaire", "FCFA")},
            {}};
  // The unit varies by harvest: its own column in the CSV.
  if (x.csv()) t.colonnes.insert(t.colonnes.begin() + 8, "Unité");
  pourChaqueFiche(*s.production->tables().production, [&](const Objet& f) {
    // An absent or null fish count is shown as 0; any other value is passed on as stored.
    const auto* poissons = f.if_contains("nombrePoissons");
    LigneRapport l{lu(f, "code"), lu(f, "produit"), texte(std::string(recoltes::typePeche(f))),
                   texte(r.codeLot(texteChamp(f, "lotId"))), texte(r.ferme(texteChamp(f, "fermeId"))),
                   x.date(f, "dateProduction"), poissons && !poissons->is_null() ? lu(f, "nombrePoissons") : Cellule::de(0.0)};
    // Seven cells stand before this call. The PDF adds one for the quantity and one for the price,
    // nine in all; the CSV adds two and one, ten in all, which matches the titles once "Unité" is
    // inserted at index 8.
    ajouterQuantite(l, f, x);
    l.push_back(x.mesure(nombreChamp(f, "prixUnitaire"), 2, "FCFA"));
    t.lignes.push_back(std::move(l));
  });
  return t;
}

// Quantity and unit have their own columns in both formats, so this table needs no Format.
Tableau stocks(const SourcesRapports& s) {
  Tableau t{{"Code", "Produit", "Catégorie", "Quantité", "Unité", "Emplacement", "Seuil"}, {}};
  pourChaqueFiche(*s.stocks, [&](const Objet& f) {
    t.lignes.push_back({lu(f, "code"), lu(f, "produit"), lu(f, "categorie"), lu(f, "quantite"), lu(f, "unite"),
                        lu(f, "emplacement"), lu(f, "seuilAlerte")});
  });
  return t;
}

// "Annulée" for a record cancelled with a trail, "Validée" otherwise.
Cellule statutAnnulation(const Objet& f) { return texte(estAnnulee(f) ? "Annulée" : "Validée"); }

Tableau rapportVentes(const SourcesRapports& s, Format x) {
  Tableau t{{"Facture", "Date", "Client", "Objet", "Quantité", "Total TTC (FCFA)", "Encaissé (FCFA)", "Statut"}, {}};
  // Index 5 is the place just after "Quantité". The CSV then has nine titles for its nine cells:
  // four, two from ajouterQuantite, three more.
  if (x.csv()) t.colonnes.insert(t.colonnes.begin() + 5, "Unité");
  // Payments are added up per sale before the sales are listed. Two counted payments of 10000 and
  // 5000 naming one sale make 15000 on its row; those that encaissementCompte rejects add nothing.
  std::unordered_map<std::string_view, double> encaisse;
  pourChaqueFiche(*s.encaissements, [&](const Objet& e) {
    if (ventes::encaissementCompte(e)) encaisse[texteChamp(e, "venteId")] += nombreChamp(e, "montant");
  });
  pourChaqueFiche(*s.production->tables().ventes, [&](const Objet& f) {
    const std::string_view id = texteChamp(f, "id");
    // A sale without an id is sent straight to "not found", or it would collect the payments that
    // name no sale. Not found gives 0, as for a sale nobody has paid yet.
    const auto it = id.empty() ? encaisse.end() : encaisse.find(id);
    LigneRapport l{lu(f, "code"), x.date(f, "date"), lu(f, "client"), lu(f, "produit")};
    ajouterQuantite(l, f, x);
    l.push_back(lu(f, "total"));
    l.push_back(Cellule::de(it != encaisse.end() ? it->second : 0.0));
    l.push_back(statutAnnulation(f));
    t.lignes.push_back(std::move(l));
  });
  return t;
}

// The amount is a bare number in both formats because the title carries FCFA in both, unlike the
// finance report, where x.mesure writes it in each PDF cell.
Tableau achats(const SourcesRapports& s, Format x) {
  Tableau t{{"Code", "Date", "Fournisseur", "Nature", "Objet", "Montant (FCFA)", "Écriture", "Statut"}, {}};
  pourChaqueFiche(*s.achats, [&](const Objet& f) {
    t.lignes.push_back({lu(f, "code"), x.date(f, "date"), lu(f, "fournisseur"), lu(f, "nature"), lu(f, "libelle"),
                        lu(f, "montant"), lu(f, "financeCode"), statutAnnulation(f)});
  });
  return t;
}

Tableau rapportFinances(const SourcesRapports& s, Format x) {
  Tableau t{{"Code", "Date", "Type", "Libellé", "Catégorie", x.titre("Montant", "FCFA"), "Paiement", "Statut"}, {}};
  // Worked out over all the entries before the loop, because an entry's status depends on other
  // entries and not only on its own fields.
  const std::unordered_set<std::string> annulees = finances::ecrituresAnnulees(*s.finances);
  pourChaqueFiche(*s.finances, [&](const Objet& f) {
    // An entry offset by a cancellation is "Annulée"; its offset names what it cancels.
    const std::string statut = annulees.contains(std::string(texteChamp(f, "id"))) ? "Annulée"
                               : texteChamp(f, "ecritureAnnuleeId").empty()        ? "Validée"
                                                                                   : "Annulation";
    t.lignes.push_back({lu(f, "code"), x.date(f, "dateOperation"), lu(f, "type"), lu(f, "libelle"), lu(f, "categorie"),
                        x.mesure(nombreChamp(f, "montant"), 2, "FCFA"), lu(f, "modePaiement"), texte(statut)});
  });
  return t;
}

// Report 1: fixed rows, plain numbers in the CSV, French figures in the PDF.
Tableau general(const SourcesRapports& s, const ChiffresRapports& c, FormatRapport format) {
  Tableau t{{"Indicateur", "Valeur"}, {}};
  // Appends a label and its value, so the order of the calls below is the order of the printed
  // rows.
  auto ligne = [&](std::string indicateur, Cellule valeur) { t.lignes.push_back({texte(std::move(indicateur)), std::move(valeur)}); };
  const double pisciculteurs = static_cast<double>(s.pisciculteurs->size());
  const double fermes = static_cast<double>(s.fermes->size());
  const double actifs = static_cast<double>(c.bassinsActifs), enCours = static_cast<double>(c.lotsEnCours);
  auto fcfa = [](double x) { return texte(afficherNombre(x) + " FCFA"); };
  if (format == FormatRapport::Csv) {
    ligne("Pisciculteurs", Cellule::de(pisciculteurs));
    ligne("Fermes piscicoles", Cellule::de(fermes));
    ligne("Bassins actifs", Cellule::de(actifs));
    ligne("Lots en cours", Cellule::de(enCours));
    ligne("Poissons en bassin", Cellule::de(c.poissonsEnBassin));
    // Biomass is rounded here, before it becomes a cell, while the PDF row leaves the rounding to
    // afficherNombre with 0 decimals.
    ligne("Biomasse estimée (kg)", Cellule::de(arrondiDemiHaut(c.biomasse)));
    ligne("Répartition par espèce", texte(c.parEspece));
    ligne("Mortalités " + c.annee, Cellule::de(c.mortsAnnee));
    ligne("Valeur des récoltes (FCFA)", Cellule::de(c.valeurRecoltes));
    ligne("Recettes (FCFA)", Cellule::de(c.recettes));
    ligne("Dépenses (FCFA)", Cellule::de(c.depenses));
    ligne("Solde (FCFA)", Cellule::de(c.soldeFinances));
    // The CSV ends here with twelve rows. The PDF list below has sixteen: it adds the water
    // volume, the health interventions, the harvested quantities and the products in stock. A new
    // indicator has to be added to both lists to appear in both.
    return t;
  }
  ligne("Pisciculteurs", Cellule::de(pisciculteurs));
  ligne("Fermes piscicoles", Cellule::de(fermes));
  ligne("Bassins et cages actifs", Cellule::de(actifs));
  ligne("Volume en eau", texte(afficherNombre(c.volumeActifs, 0) + " m³"));
  ligne("Lots en cours", Cellule::de(enCours));
  ligne("Poissons en bassin", texte(afficherNombre(c.poissonsEnBassin)));
  ligne("Biomasse estimée", texte(afficherNombre(c.biomasse, 0) + " kg"));
  ligne("Répartition par espèce", texte(c.parEspece));
  ligne("Mortalités " + c.annee, texte(afficherNombre(c.mortsAnnee)));
  ligne("Interventions sanitaires", Cellule::de(static_cast<double>(s.production->tables().sante->size())));
  ligne("Récoltes enregistrées", texte(c.quantitesRecoltes));
  ligne("Valeur estimée des récoltes", fcfa(c.valeurRecoltes));
  ligne("Produits en stock", Cellule::de(static_cast<double>(c.produitsEnStock)));
  ligne("Recettes", fcfa(c.recettes));
  ligne("Dépenses", fcfa(c.depenses));
  ligne("Solde", fcfa(c.soldeFinances));
  return t;
}

}  // namespace

// The rank picks the report, from 0 to 13; any other gives a table without columns or rows. This
// order is not that of nomsRapports: rank 7 is the samplings here, while entry 7 there is the
// water file, so one must not be used as an index into the other.
Tableau tableauRapport(std::size_t rang, const SourcesRapports& s, const ChiffresRapports& c, FormatRapport format,
                       std::string_view jour) {
  // Made anew for each call, so no index outlives the report or misses a record added between two
  // exports; a report that looks nothing up builds none.
  Recherches r(s);
  const Format x{format};
  switch (rang) {
    case 0: return general(s, c, format);
    case 1: return pisciculteurs(s);
    case 2: return fermes(s, r);
    case 3: return bassins(s, r, jour);
    case 4: return lots(s, r, x);
    case 5: return sante(s, r, x);
    case 6: return ecloserie(s, r, x);
    case 7: return echantillonnages(s, r, x);
    case 8: return eau(s, r, x);
    case 9: return tableRecoltes(s, r, x);
    case 10: return stocks(s);
    case 11: return rapportVentes(s, x);
    case 12: return achats(s, x);
    case 13: return rapportFinances(s, x);
    default: return {};
  }
}

}  // namespace kemora
