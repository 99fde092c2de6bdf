// Every bad input of every register's form, sent through the real command registry: an
// impossible date, a link to nothing, a wrong JSON type, a value off its list, a text too long
// or an id that is not a text. Each answers the field's notice (with the field to mark) and
// writes nothing: no write is even attempted and every stored text stays byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/registre/saisie.hpp"
#include "tests/support/production_test.hpp"

namespace kemora::test {
namespace {

// A small organisation: farmer p1, farms f1 and f2, ponds b1..b3 of f1, b4 of no farm, and
// batch l1 stocked in b1 on 2025-05-15.
class AvecOrganisation : public AvecFerme {
 protected:
  void SetUp() override {
    AvecFerme::SetUp();
    stocker("pisciculteurs", json::array{json::object{{"id", "p1"}, {"code", "PIS-0001"}, {"prenom", "Aïssa"},
                                                      {"nom", "Maïga"}, {"sexe", "Femme"}, {"statut", "Actif"}}});
    stocker("fermes", json::array{json::object{{"id", "f1"}, {"code", "FRM-0001"}, {"nom", "Ferme de Say"},
                                               {"pisciculteurId", "p1"}},
                                  json::object{{"id", "f2"}, {"code", "FRM-0002"}, {"nom", "Ferme de Kollo"},
                                               {"pisciculteurId", "p1"}}});
    json::object sansFerme = bassin("b4", "Étang libre");
    sansFerme["fermeId"] = "";
    stocker("bassins", json::array{bassin("b1", "Étang A"), bassin("b2", "Étang B"), bassin("b3", "Bac C"), sansFerme});
    json::object l1{{"id", "l1"}, {"code", "LOT-0001"}};
    for (const auto& [champ, valeur] : stockage("Lot A", "b1")) l1[champ] = valeur;
    l1["statut"] = "En cours";
    l1["dateFin"] = "";
    l1["transferts"] = json::array();
    stocker("lots", json::array{l1});
    stocker("stocks", json::array{json::object{{"id", "s1"}, {"code", "STK-0001"}, {"produit", "Granulé 3 mm"},
                                               {"categorie", "Aliment"}, {"quantite", 10}, {"unite", "kg"}}});
  }

  // Every stored key and its text, as the medium holds them.
  std::map<std::string, std::string> textes() {
    std::map<std::string, std::string> t;
    for (const std::string& c : support->cles()) t[c] = support->lire(c).value_or("");
    return t;
  }
};

// A valid call of each command; a case changes one field of it.
json::object appelValide(std::string_view commande) {
  const std::map<std::string_view, json::object> appels{
      {"pisciculteurs.enregistrer",
       {{"fiche", json::object{{"prenom", "Moussa"}, {"nom", "Issa"}, {"sexe", "Homme"}, {"categorieAge", "Jeune"},
                               {"telephone", "90 00 00 00"}, {"region", "Tillabéri"}, {"commune", "Say"},
                               {"village", "Gothèye"}, {"especePrincipale", "Clarias (silure)"}, {"statut", "Actif"}}}}},
      {"fermes.enregistrer",
       {{"fiche", json::object{{"nom", "Ferme de Tera"}, {"pisciculteurId", "p1"}, {"type", "Familiale"},
                               {"systeme", "Intensif"}, {"sourceEau", "Fleuve"}, {"region", "Tillabéri"},
                               {"departement", "Tera"}, {"commune", "Tera"}, {"village", ""}, {"superficie", 2},
                               {"orientation", "Géniteurs"}, {"statut", "Actif"}}}}},
      {"bassins.enregistrer",
       {{"fiche", json::object{{"nom", "Cage 2"}, {"type", "Cage flottante"}, {"fermeId", "f1"}, {"surface", 10},
                               {"profondeur", 2}, {"densiteMax", 50}, {"aeration", "Oui"}, {"assecMinJours", 15},
                               {"statut", "Actif"}, {"region", ""}, {"commune", ""}, {"village", ""},
                               {"latitude", "13.5"}, {"longitude", "2.1"}, {"observations", "Filet anti-oiseaux"}}}}},
      {"lots.enregistrer",
       {{"fiche", json::object{{"nom", "Lot B"}, {"espece", "Clarias"}, {"souche", "Souche locale"},
                               {"stade", "Alevinage"}, {"fermeId", "f1"}, {"bassinId", "b2"}, {"origine", "Don"},
                               {"fournisseur", ""}, {"responsable", ""}, {"dateEmpoissonnement", "2024-02-29"},
                               {"nombreInitial", 500}, {"poidsMoyenInitial", 3}, {"poidsCible", 800},
                               {"observations", ""}}}}},
      {"lots.modifier",
       {{"id", "l1"},
        {"fiche", json::object{{"nom", "Lot A"}, {"espece", "Tilapia"}, {"souche", ""}, {"stade", "Grossissement"},
                               {"fermeId", "f1"}, {"bassinId", "b1"}, {"origine", "Achat"}, {"fournisseur", ""},
                               {"responsable", ""}, {"dateEmpoissonnement", "2025-05-15"}, {"nombreInitial", 1000},
                               {"poidsMoyenInitial", 5}, {"poidsCible", 350}, {"observations", ""}}}}},
      {"lots.transferer", {{"id", "l1"}, {"versBassinId", "b2"}, {"date", "2025-06-01"}, {"motif", "Vidange"}}},
      {"lots.cloturer", {{"id", "l1"}, {"issue", "Perdu"}, {"date", "2025-06-01"}, {"motif", "Inondation"}}},
      {"echantillonnages.enregistrer",
       {{"fiche", json::object{{"lotId", "l1"}, {"date", "2025-06-01"}, {"nbPeses", 30}, {"poidsTotal", 1000},
                               {"tailleMoyenne", ""}, {"observations", "Appétit"}}}}},
      {"eau.enregistrer",
       {{"fiche", json::object{{"bassinId", "b1"}, {"date", "2025-06-01"}, {"heure", "06:30"}, {"oxygene", "5"},
                               {"observations", ""}}}}},
      {"structure.enregistrer",
       {{"fiche", json::object{{"nom", "Coopérative de Say"}, {"type", "ONG"}, {"region", "Tillabéri"},
                               {"commune", "Say"}, {"responsable", "Aïssa Maïga"}}}}},
      {"achats.enregistrer",
       {{"fiche", json::object{{"date", "2025-06-14"}, {"fournisseur", "Quincaillerie de Say"}, {"nature", "Matériel"},
                               {"montant", "12500"}, {"modePaiement", "Espèces"}, {"libelle", "Filets de pêche"},
                               {"observations", ""}}}}},
      {"stocks.mouvement", {{"id", "s1"}, {"type", "Entrée"}, {"quantite", 5}, {"motif", "Réception fournisseur"}}},
      {"clients.enregistrer",
       {{"fiche", json::object{{"nom", "Hôtel du fleuve"}, {"telephone", "96 00 00 00"}, {"adresse", "Niamey"},
                               {"observations", "Paie à 30 jours"}}}}},
      {"finances.enregistrer",
       {{"fiche", json::object{{"type", "Dépense"}, {"dateOperation", "2025-06-10"}, {"libelle", "Carburant"},
                               {"categorie", "Énergie et pompage"}, {"montant", 500}, {"modePaiement", "Espèces"},
                               {"observations", ""}}}}},
  };
  return appels.at(commande);
}

// "lots.modifier" is the edit of a batch: "lots.enregistrer" with the batch's id.
std::string commandeReelle(std::string_view commande) {
  return commande == "lots.modifier" ? "lots.enregistrer" : std::string(commande);
}

class AppelsValides : public AvecOrganisation, public ::testing::WithParamInterface<const char*> {};

// The reference calls are accepted: each refusal below comes from the one field it changes.
TEST_P(AppelsValides, Acceptes) {
  json::value r = appeler(commandeReelle(GetParam()), appelValide(GetParam()));
  ASSERT_TRUE(r.is_object());
  EXPECT_TRUE(r.at("ok").as_bool()) << texteJson(r);
}

INSTANTIATE_TEST_SUITE_P(Commandes, AppelsValides,
                         ::testing::Values("pisciculteurs.enregistrer", "fermes.enregistrer", "bassins.enregistrer",
                                           "lots.enregistrer", "lots.modifier", "lots.transferer", "lots.cloturer",
                                           "echantillonnages.enregistrer", "eau.enregistrer",
                                           "structure.enregistrer", "achats.enregistrer", "stocks.mouvement",
                                           "clients.enregistrer", "finances.enregistrer"),
                         [](const auto& info) {
                           std::string n = info.param;
                           std::replace(n.begin(), n.end(), '.', '_');
                           return n;
                         });

struct CasRefus {
  const char* nom;
  const char* commande;
  const char* champ;      // the field changed: in "fiche", or an argument of the call for moves and ids
  json::value valeur;
  const char* marque;     // the field the form marks; nullptr when the whole command is refused
  std::string notice;
};

void PrintTo(const CasRefus& cas, std::ostream* os) { *os << cas.nom; }

class SaisieRefusee : public AvecOrganisation, public ::testing::WithParamInterface<CasRefus> {};

TEST_P(SaisieRefusee, NoticeDuChampEtRienNEstEcrit) {
  const CasRefus& cas = GetParam();
  json::object args = appelValide(cas.commande);
  const std::string_view champ = cas.champ;
  const bool dansLaFiche = args.contains("fiche") && champ != "id" && champ != "fiche";
  (dansLaFiche ? args.at("fiche").as_object() : args)[cas.champ] = cas.valeur;

  const auto avant = textes();
  support->refuserEcriture(1000);  // counts every write attempted, refuses none
  const Reponse r = registre.executer(noyau, commandeReelle(cas.commande), texteJson(args));
  if (cas.marque) {
    ASSERT_TRUE(r.ok) << r.texte;
    boost::system::error_code ec;
    const json::value reponse = analyserJson(r.texte, ec);
    EXPECT_FALSE(reponse.at("ok").as_bool());
    EXPECT_EQ(reponse.at("notice").as_string(), cas.notice);
    EXPECT_EQ(reponse.at("champ").as_string(), cas.marque);
  } else {
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.texte, cas.notice);
  }
  EXPECT_EQ(support->ecrituresTentees(), 0);
  support->accepterTout();
  EXPECT_EQ(textes(), avant);
}

const std::string texteAttendu = "Saisie invalide : un texte est attendu.";
const std::string tropLong = "Texte trop long : 200 caractères au plus.";
const std::string noteTropLongue = "Note trop longue : 5\u202F000 caractères au plus.";
const std::string horsListe = "Choisissez une valeur de la liste.";
const std::string identifiant = "Identifiant de fiche invalide : rien n’a été enregistré.";
const std::string ficheInvalide = "Fiche invalide : rien n’a été enregistré.";
const std::string obligatoiresLot = "Nom, ferme et bassin sont obligatoires.";
const json::value long201(std::string(201, 'a'));
const json::value accents201([] {
  std::string t;
  for (int i = 0; i < 201; ++i) t += "é";
  return t;
}());
const json::value note5001(std::string(5001, 'n'));

INSTANTIATE_TEST_SUITE_P(
    DateImpossible, SaisieRefusee,
    ::testing::Values(
        CasRefus{"empoissonnement30Fevrier", "lots.enregistrer", "dateEmpoissonnement", "2025-02-30",
                 "dateEmpoissonnement", "Date d’empoissonnement invalide."},
        CasRefus{"empoissonnement29FevrierNonBissextile", "lots.modifier", "dateEmpoissonnement", "2025-02-29",
                 "dateEmpoissonnement", "Date d’empoissonnement invalide."},
        CasRefus{"transfertMois13", "lots.transferer", "date", "2024-13-45", "date", "Date de transfert invalide."},
        CasRefus{"clotureJour0", "lots.cloturer", "date", "2025-06-00", "date", "Date de clôture invalide."},
        CasRefus{"echantillonnage31Avril", "echantillonnages.enregistrer", "date", "2025-04-31", "date",
                 "La date ne peut pas être dans le futur."},
        CasRefus{"releveAnZero", "eau.enregistrer", "date", "0000-00-00", "date",
                 "La date du relevé ne peut pas être dans le futur."},
        CasRefus{"releveHeure24", "eau.enregistrer", "heure", "24:00", "heure", "Heure invalide."}),
    [](const auto& info) { return std::string(info.param.nom); });

INSTANTIATE_TEST_SUITE_P(
    LienSansFiche, SaisieRefusee,
    ::testing::Values(
        CasRefus{"fermeSansPisciculteur", "fermes.enregistrer", "pisciculteurId", "p-inconnu", "pisciculteurId",
                 "Choisissez le pisciculteur responsable."},
        CasRefus{"bassinSansFerme", "bassins.enregistrer", "fermeId", "f-inconnue", "fermeId", "Ferme inconnue."},
        CasRefus{"lotSansFerme", "lots.enregistrer", "fermeId", "f-inconnue", "fermeId", obligatoiresLot},
        CasRefus{"lotFermeAutreQueCelleDuBassin", "lots.enregistrer", "fermeId", "f2", "fermeId", obligatoiresLot},
        CasRefus{"lotModifieVersAutreFerme", "lots.modifier", "fermeId", "f2", "fermeId", obligatoiresLot},
        CasRefus{"lotSansBassin", "lots.enregistrer", "bassinId", "b-inconnu", "bassinId", "Bassin introuvable."},
        CasRefus{"transfertSansBassin", "lots.transferer", "versBassinId", "b-inconnu", "versBassinId",
                 "Choisissez un autre bassin actif."},
        CasRefus{"echantillonnageSansLot", "echantillonnages.enregistrer", "lotId", "l-inconnu", "lotId",
                 "Choisissez un lot."},
        CasRefus{"releveSansBassin", "eau.enregistrer", "bassinId", "b-inconnu", "bassinId", "Choisissez un bassin."}),
    [](const auto& info) { return std::string(info.param.nom); });

INSTANTIATE_TEST_SUITE_P(
    MauvaisType, SaisieRefusee,
    ::testing::Values(
        CasRefus{"prenomListe", "pisciculteurs.enregistrer", "prenom", json::array{}, "prenom", texteAttendu},
        CasRefus{"telephoneNombre", "pisciculteurs.enregistrer", "telephone", 90000000, "telephone", texteAttendu},
        CasRefus{"sexeObjet", "pisciculteurs.enregistrer", "sexe", json::object{}, "sexe", horsListe},
        CasRefus{"categorieNulle", "pisciculteurs.enregistrer", "categorieAge", nullptr, "categorieAge", horsListe},
        CasRefus{"pisciculteurIdNombre", "fermes.enregistrer", "pisciculteurId", 1, "pisciculteurId",
                 "Choisissez le pisciculteur responsable."},
        CasRefus{"statutFermeBooleen", "fermes.enregistrer", "statut", true, "statut", horsListe},
        CasRefus{"superficieListe", "fermes.enregistrer", "superficie", json::array{}, "superficie",
                 "La surface totale du site doit être un nombre positif ou nul."},
        CasRefus{"observationsBassinNulles", "bassins.enregistrer", "observations", nullptr, "observations",
                 texteAttendu},
        CasRefus{"surfaceBooleen", "bassins.enregistrer", "surface", true, "surface",
                 "Nom et surface en eau positive obligatoires."},
        CasRefus{"latitudeNombre", "bassins.enregistrer", "latitude", 13.5, "latitude", texteAttendu},
        CasRefus{"fermeIdBassinObjet", "bassins.enregistrer", "fermeId", json::object{}, "fermeId", "Ferme inconnue."},
        CasRefus{"nomLotNombre", "lots.enregistrer", "nom", 123, "nom", texteAttendu},
        CasRefus{"bassinIdLotListe", "lots.enregistrer", "bassinId", json::array{"b2"}, "bassinId", obligatoiresLot},
        CasRefus{"dateLotNombre", "lots.enregistrer", "dateEmpoissonnement", 20250515, "dateEmpoissonnement",
                 "Date d’empoissonnement invalide."},
        CasRefus{"motifTransfertListe", "lots.transferer", "motif", json::array{}, "motif", texteAttendu},
        CasRefus{"issueNulle", "lots.cloturer", "issue", nullptr, "issue", "Choisissez l’issue du lot."},
        CasRefus{"nbPesesBooleen", "echantillonnages.enregistrer", "nbPeses", true, "nbPeses",
                 "Nombre de poissons pesés invalide."},
        CasRefus{"lotIdNombre", "echantillonnages.enregistrer", "lotId", 1, "lotId", "Choisissez un lot."},
        CasRefus{"heureNombre", "eau.enregistrer", "heure", 630, "heure", "Heure invalide."},
        CasRefus{"observationsEauObjet", "eau.enregistrer", "observations", json::object{}, "observations",
                 texteAttendu},
        CasRefus{"typeStructureNombre", "structure.enregistrer", "type", 3, "type",
                 "Choisissez un type de structure de la liste."},
        CasRefus{"responsableBooleen", "structure.enregistrer", "responsable", false, "responsable", texteAttendu}),
    [](const auto& info) { return std::string(info.param.nom); });

INSTANTIATE_TEST_SUITE_P(
    HorsListe, SaisieRefusee,
    ::testing::Values(
        CasRefus{"sexe", "pisciculteurs.enregistrer", "sexe", "xyz", "sexe", horsListe},
        CasRefus{"categorieAge", "pisciculteurs.enregistrer", "categorieAge", "Vieux", "categorieAge", horsListe},
        CasRefus{"especePrincipale", "pisciculteurs.enregistrer", "especePrincipale", "Requin", "especePrincipale",
                 horsListe},
        CasRefus{"statutPisciculteur", "pisciculteurs.enregistrer", "statut", "actif", "statut", horsListe},
        CasRefus{"typeFerme", "fermes.enregistrer", "type", "Industrielle", "type", horsListe},
        CasRefus{"systeme", "fermes.enregistrer", "systeme", "Hors-sol", "systeme", horsListe},
        CasRefus{"sourceEau", "fermes.enregistrer", "sourceEau", "Citerne", "sourceEau", horsListe},
        CasRefus{"orientation", "fermes.enregistrer", "orientation", "Pêche", "orientation", horsListe},
        CasRefus{"statutFerme", "fermes.enregistrer", "statut", "En pause", "statut", horsListe},
        CasRefus{"typeBassin", "bassins.enregistrer", "type", "Piscine", "type", horsListe},
        CasRefus{"aeration", "bassins.enregistrer", "aeration", "Parfois", "aeration", horsListe},
        CasRefus{"statutBassin", "bassins.enregistrer", "statut", "Nimporte", "statut", horsListe},
        CasRefus{"especeLot", "lots.enregistrer", "espece", "Requin", "espece", horsListe},
        CasRefus{"stade", "lots.modifier", "stade", "Adulte", "stade", horsListe},
        CasRefus{"origine", "lots.enregistrer", "origine", "Vol", "origine", horsListe},
        CasRefus{"issue", "lots.cloturer", "issue", "Vendu", "issue", "Choisissez l’issue du lot."},
        CasRefus{"typeStructure", "structure.enregistrer", "type", "Club", "type",
                 "Choisissez un type de structure de la liste."}),
    [](const auto& info) { return std::string(info.param.nom); });

INSTANTIATE_TEST_SUITE_P(
    TexteTropLong, SaisieRefusee,
    ::testing::Values(
        CasRefus{"nomPisciculteur", "pisciculteurs.enregistrer", "nom", long201, "nom", tropLong},
        CasRefus{"villageEnCaracteresAccentues", "fermes.enregistrer", "village", accents201, "village", tropLong},
        CasRefus{"nomBassin", "bassins.enregistrer", "nom", long201, "nom", tropLong},
        CasRefus{"observationsBassin", "bassins.enregistrer", "observations", note5001, "observations",
                 noteTropLongue},
        CasRefus{"soucheLot", "lots.enregistrer", "souche", long201, "souche", tropLong},
        CasRefus{"observationsLot", "lots.modifier", "observations", note5001, "observations", noteTropLongue},
        CasRefus{"motifTransfert", "lots.transferer", "motif", long201, "motif", tropLong},
        CasRefus{"motifCloture", "lots.cloturer", "motif", long201, "motif", tropLong},
        CasRefus{"observationsEchantillonnage", "echantillonnages.enregistrer", "observations", note5001,
                 "observations", noteTropLongue},
        CasRefus{"observationsReleve", "eau.enregistrer", "observations", note5001, "observations", noteTropLongue},
        CasRefus{"nomStructure", "structure.enregistrer", "nom", long201, "nom", tropLong},
        CasRefus{"libelleAchat", "achats.enregistrer", "libelle", long201, "libelle", tropLong},
        CasRefus{"libelleAchatCentMille", "achats.enregistrer", "libelle", json::value(std::string(100000, 'x')),
                 "libelle", tropLong},
        CasRefus{"fournisseurAchat", "achats.enregistrer", "fournisseur", long201, "fournisseur", tropLong},
        CasRefus{"observationsAchat", "achats.enregistrer", "observations", note5001, "observations", noteTropLongue},
        CasRefus{"motifMouvement", "stocks.mouvement", "motif", long201, "motif", tropLong},
        CasRefus{"motifMouvementCentMille", "stocks.mouvement", "motif", json::value(std::string(100000, 'x')), "motif",
                 tropLong},
        CasRefus{"observationsClient", "clients.enregistrer", "observations", json::value(std::string(501, 'o')),
                 "observations", "Les observations ne doivent pas dépasser 500 caractères."},
        CasRefus{"adresseClient", "clients.enregistrer", "adresse", long201, "adresse",
                 "L’adresse ne doit pas dépasser 200 caractères."},
        CasRefus{"libelleFinance", "finances.enregistrer", "libelle", long201, "libelle", tropLong},
        CasRefus{"observationsFinance", "finances.enregistrer", "observations", note5001, "observations",
                 noteTropLongue}),
    [](const auto& info) { return std::string(info.param.nom); });

INSTANTIATE_TEST_SUITE_P(
    IdentifiantOuFicheDeMauvaisType, SaisieRefusee,
    ::testing::Values(CasRefus{"pisciculteurNombre", "pisciculteurs.enregistrer", "id", 123, nullptr, identifiant},
                      CasRefus{"fermeBooleen", "fermes.enregistrer", "id", true, nullptr, identifiant},
                      CasRefus{"bassinObjet", "bassins.enregistrer", "id", json::object{}, nullptr, identifiant},
                      CasRefus{"lotListe", "lots.enregistrer", "id", json::array{"l1"}, nullptr, identifiant},
                      CasRefus{"lotModifieNombre", "lots.modifier", "id", 1, nullptr, identifiant},
                      CasRefus{"transfertNombre", "lots.transferer", "id", 7, nullptr, identifiant},
                      CasRefus{"clotureNul", "lots.cloturer", "id", nullptr, nullptr, identifiant},
                      CasRefus{"echantillonnageDecimal", "echantillonnages.enregistrer", "id", 1.5, nullptr,
                               identifiant},
                      CasRefus{"releveNul", "eau.enregistrer", "id", nullptr, nullptr, identifiant},
                      CasRefus{"ficheTexte", "lots.modifier", "fiche", "Lot A", nullptr, ficheInvalide},
                      CasRefus{"ficheListe", "structure.enregistrer", "fiche", json::array{}, nullptr, ficheInvalide},
                      CasRefus{"ficheNombre", "pisciculteurs.enregistrer", "fiche", 5, nullptr, ficheInvalide}),
    [](const auto& info) { return std::string(info.param.nom); });

// ---- what stays accepted ----

class SaisieAcceptee : public AvecOrganisation {
 protected:
  json::object enregistrer(std::string_view commande, const json::object& args) {
    json::value r = appeler(commande, args);
    return r.is_object() ? r.as_object() : json::object{};
  }
};

TEST_F(SaisieAcceptee, LimitesComptentLesCaracteresPasLesOctets) {
  std::string accents;
  for (int i = 0; i < 200; ++i) accents += "é";
  json::object args = appelValide("pisciculteurs.enregistrer");
  args.at("fiche").as_object()["nom"] = accents;
  args.at("fiche").as_object()["village"] = std::string(200, 'v');
  ASSERT_TRUE(enregistrer("pisciculteurs.enregistrer", args).at("ok").as_bool());
  EXPECT_EQ(tableStockee("pisciculteurs").at(0).at("nom").as_string(), accents);

  // A customer's observations go up to 500 characters, a stock movement's motif up to 200.
  args = appelValide("clients.enregistrer");
  args.at("fiche").as_object()["observations"] = std::string(500, 'o');
  ASSERT_TRUE(enregistrer("clients.enregistrer", args).at("ok").as_bool());
  EXPECT_EQ(tableStockee("clients").at(0).at("observations").as_string().size(), 500u);
  args = appelValide("stocks.mouvement");
  args["motif"] = accents;
  ASSERT_TRUE(enregistrer("stocks.mouvement", args).at("ok").as_bool());
  EXPECT_EQ(tableStockee("mouvements").at(0).at("motif").as_string(), accents);

  args = appelValide("eau.enregistrer");
  args.at("fiche").as_object()["observations"] = std::string(5000, 'o');
  ASSERT_TRUE(enregistrer("eau.enregistrer", args).at("ok").as_bool());
  EXPECT_EQ(tableStockee("eau").at(0).at("observations").as_string().size(), 5000u);
}

// An older record keeps what it was saved with, when the form gives it back untouched; a
// changed value must come from the list again.
TEST_F(SaisieAcceptee, AncienneFicheGardeSesValeursNonTouchees) {
  const std::string nomLong(300, 'n');
  stocker("pisciculteurs", json::array{json::object{{"id", "p9"}, {"code", "PIS-0009"}, {"prenom", "Hawa"},
                                                    {"nom", nomLong}, {"sexe", "F"}, {"categorieAge", ""},
                                                    {"especePrincipale", "Silure"}, {"statut", "Actif"}}});
  json::object fiche{{"prenom", "Hawa"}, {"nom", nomLong}, {"sexe", "F"},        {"categorieAge", ""},
                     {"telephone", "96 11 22 33"}, {"especePrincipale", "Silure"}, {"statut", "Actif"}};
  ASSERT_TRUE(enregistrer("pisciculteurs.enregistrer", {{"id", "p9"}, {"fiche", fiche}}).at("ok").as_bool());
  const json::value p9 = tableStockee("pisciculteurs").at(0);
  EXPECT_EQ(p9.at("sexe").as_string(), "F");
  EXPECT_EQ(p9.at("nom").as_string(), nomLong);
  EXPECT_EQ(p9.at("especePrincipale").as_string(), "Silure");
  EXPECT_EQ(p9.at("telephone").as_string(), "96 11 22 33");

  fiche["sexe"] = "M";
  json::object r = enregistrer("pisciculteurs.enregistrer", {{"id", "p9"}, {"fiche", fiche}});
  EXPECT_FALSE(r.at("ok").as_bool());
  EXPECT_EQ(r.at("champ").as_string(), "sexe");
  fiche["sexe"] = "F";
  fiche["nom"] = nomLong + "x";
  r = enregistrer("pisciculteurs.enregistrer", {{"id", "p9"}, {"fiche", fiche}});
  EXPECT_EQ(r.at("notice").as_string(), tropLong);
}

// A pond of no farm takes a batch of any farm; an older batch whose farm is not its pond's
// can still be edited as long as its farm is left as it is.
TEST_F(SaisieAcceptee, FermeDuLotSuitSonBassinQuandIlEnAUne) {
  json::object args = appelValide("lots.enregistrer");
  args.at("fiche").as_object()["bassinId"] = "b4";
  args.at("fiche").as_object()["fermeId"] = "f2";
  ASSERT_TRUE(enregistrer("lots.enregistrer", args).at("ok").as_bool());

  json::array lots = tableStockee("lots");
  lots.back().as_object()["fermeId"] = "f2";  // l1, in b1 of f1
  stocker("lots", lots);
  args = appelValide("lots.modifier");
  args.at("fiche").as_object()["fermeId"] = "f2";
  args.at("fiche").as_object()["nom"] = "Lot A renommé";
  ASSERT_TRUE(enregistrer("lots.enregistrer", args).at("ok").as_bool());
  EXPECT_EQ(lot("l1").at("nom").as_string(), "Lot A renommé");
  EXPECT_EQ(lot("l1").at("fermeId").as_string(), "f2");
}

// ---- the automatic backup switch ----

struct CasReglage {
  const char* nom;
  json::object args;
};

void PrintTo(const CasReglage& cas, std::ostream* os) { *os << cas.nom; }

class ReglageSauvegardeRefuse : public AvecCommandes, public ::testing::WithParamInterface<CasReglage> {};

TEST_P(ReglageSauvegardeRefuse, RienNeChange) {
  ASSERT_EQ(appeler("sauvegarde.activerAutomatique", {{"active", true}}), json::value(true));
  const auto avant = store->lireTexte(cleSauvegardeAutoActive);
  EXPECT_EQ(refus("sauvegarde.activerAutomatique", GetParam().args),
            "Réglage de la sauvegarde automatique invalide : activée ou désactivée attendu. Rien n’a changé.");
  EXPECT_EQ(store->lireTexte(cleSauvegardeAutoActive), avant);
  EXPECT_TRUE(appeler("sauvegarde.etat").at("automatique").as_bool());
}

INSTANTIATE_TEST_SUITE_P(Valeurs, ReglageSauvegardeRefuse,
                         ::testing::Values(CasReglage{"oui", {{"active", "oui"}}}, CasReglage{"nombre", {{"active", 0}}},
                                           CasReglage{"nul", {{"active", nullptr}}}, CasReglage{"absent", {}}),
                         [](const auto& info) { return std::string(info.param.nom); });

class ReglageSauvegarde : public AvecCommandes {};

TEST_F(ReglageSauvegarde, VraiOuFaux) {
  EXPECT_EQ(appeler("sauvegarde.activerAutomatique", {{"active", false}}), json::value(false));
  EXPECT_FALSE(appeler("sauvegarde.etat").at("automatique").as_bool());
  EXPECT_EQ(appeler("sauvegarde.activerAutomatique", {{"active", true}}), json::value(true));
  EXPECT_TRUE(appeler("sauvegarde.etat").at("automatique").as_bool());
}

// ---- the readers' own rules ----

TEST(Saisie, IdentifiantDeFiche) {
  EXPECT_EQ(identifiantDeFiche({}), "");
  EXPECT_EQ(identifiantDeFiche({{"id", ""}}), "");
  EXPECT_EQ(identifiantDeFiche({{"id", "p1"}}), "p1");
  for (const json::value& v : {json::value(1), json::value(nullptr), json::value(false), json::value(json::array{})})
    EXPECT_THROW(identifiantDeFiche({{"id", v}}), Refus) << texteJson(v);
}

TEST(Saisie, HeureValide) {
  for (const char* h : {"00:00", "06:30", "23:59"}) EXPECT_TRUE(heureValide(h)) << h;
  for (const char* h : {"", "6:30", "24:00", "12:60", "12-30", "12:3a", "12:300"}) EXPECT_FALSE(heureValide(h)) << h;
}

}  // namespace
}  // namespace kemora::test
