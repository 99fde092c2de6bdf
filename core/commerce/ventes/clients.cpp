// The customers register (table "clients", codes CLI-0001): created from the sales page, never
// edited or deleted; names are offered when typing a sale's customer.
#include "core/commerce/ventes/ventes.hpp"

#include <unordered_map>

#include "core/registre/annulation.hpp"
#include "core/registre/registre_metier.hpp"
#include "core/registre/saisie.hpp"
#include "core/registre/vue_registre.hpp"
#include "core/store/champs.hpp"
#include "core/store/cles.hpp"
#include "core/store/textes.hpp"

namespace kemora::ventes {

namespace {

// Read as a note (the widest text kind), then held to the field's own cap with its own notice.
std::string borne(const Saisie& s, std::string_view champ, std::size_t longueur, std::string_view notice) {
  // The cap applies to the text after the note rules have been applied, and it counts characters,
  // not bytes, so accented letters do not shorten the room. With a cap of 160, 160 characters pass
  // and 161 are refused on that field.
  std::string t(s.note(champ, Espaces::Retires).get_string());
  if (nombreDeCaracteres(t) > longueur) throw RefusFormulaire(std::string(champ), std::string(notice));
  return t;
}

// Builds the record to store from the form, stopping at the first refusal; the name is checked
// first. The two unnamed parameters are ignored, so the same checks run whatever they hold.
json::object controler(Store& store, const json::object& formulaire, const json::object*, bool) {
  const Saisie s(formulaire);
  json::object fiche;
  const std::string nom = borne(s, "nom", 160, "Le nom du client ne doit pas dépasser 160 caractères.");
  if (nom.empty()) throw RefusFormulaire("nom", "Nom du client obligatoire");
  // This local hides the function cle, which is why the next line calls it by its qualified name.
  const std::string cle = minusculesFr(nom);
  // Names are compared after minusculesFr on both sides, so two that differ only in case clash.
  // This uniqueness matters because vueClients ties sales to a customer by name alone.
  for (const auto& v : *store.lireTable(kemora::cle("clients")))
    if (minusculesFr(texteChamp(v.get_object(), "nom")) == cle)
      throw RefusFormulaire("nom", "Ce nom de client existe déjà");
  fiche["nom"] = nom;
  fiche["telephone"] = borne(s, "telephone", 60, "Le téléphone ne doit pas dépasser 60 caractères.");
  fiche["adresse"] = borne(s, "adresse", 200, "L’adresse ne doit pas dépasser 200 caractères.");
  fiche["observations"] = borne(s, "observations", 500, "Les observations ne doivent pas dépasser 500 caractères.");
  return fiche;
}

// Returns a view of its argument, which must outlive the use of the result.
std::string_view ouTiret(std::string_view t) { return t.empty() ? std::string_view("—") : t; }

// Counts the sales per name in one pass, then looks each customer up, instead of scanning all
// sales for each customer. Cancelled sales are left out: three sales of which one is cancelled
// show 2.
json::object vueClients(Store& store) {
  const Lignes clients = store.lireTable(cle("clients"));
  std::unordered_map<std::string, std::size_t> ventesParNom;
  for (const auto& v : *store.lireTable(cle("ventes")))
    if (!estAnnulee(v.get_object())) ++ventesParNom[minusculesFr(texteChamp(v.get_object(), "client"))];
  json::array lignes;
  for (const auto& v : *clients) {
    const json::object& c = v.get_object();
    const auto n = ventesParNom.find(minusculesFr(texteChamp(c, "nom")));
    // The record itself goes along unchanged, while the display columns replace an empty value
    // with a dash.
    lignes.push_back(json::object{
        {"id", texteChamp(c, "id")},
        {"code", texteChamp(c, "code")},
        {"fiche", c},
        {"nom", texteChamp(c, "nom")},
        {"telephone", ouTiret(texteChamp(c, "telephone"))},
        {"adresse", ouTiret(texteChamp(c, "adresse"))},
        {"ventes", n == ventesParNom.end() ? 0 : n->second},
        {"observations", ouTiret(texteChamp(c, "observations"))},
        {"recherche", texteRecherche(c, {"code", "nom", "telephone", "adresse"})},
    });
  }
  return json::object{{"lignes", std::move(lignes)},
                      {"cartes", json::array{}},
                      {"nouveau", json::object{{"nom", ""}, {"telephone", ""}, {"adresse", ""}, {"observations", ""}}},
                      {"options", json::object{}}};
}

}  // namespace

void enregistrerCommandesClients(Registre& registre) {
  ReglesRegistre r;
  r.page = "clients";
  r.table = "clients";
  r.prefixe = "CLI";
  // Before allowing edits, note that controler compares the name with all stored customers, the
  // edited one included, so an edit that keeps its name would be refused as a duplicate.
  r.modifiable = false;
  r.supprimable = false;
  r.notices = {.cree = "Client enregistré",
               .introuvableModification = "Client introuvable.",
               .introuvableSuppression = "Client introuvable.",
               .echecEcriture = "Impossible d'enregistrer le client",
               .nonModifiable = "Les fiches clients ne se modifient pas.",
               .nonSupprimable = "Les fiches clients ne se suppriment pas."};
  r.noticeEnregistrement = [](Store&, const json::object& fiche, bool) {
    return "Client " + std::string(texteChamp(fiche, "code")) + " enregistré";
  };
  // vueClients reads the sales to fill its count, so that table is declared beside the register's
  // own.
  r.tablesLues = {"ventes"};
  r.pagination.tris = {"code", "nom"};
  r.controler = controler;
  r.vue = vueClients;
  ajouterRegistreMetier(registre, std::move(r));
}

}  // namespace kemora::ventes
