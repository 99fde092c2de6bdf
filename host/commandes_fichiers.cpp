/*
 * Writes backups, CSV and PDF reports and HTML documents to the user's disk, and asks the platform
 * to open reports, documents and the backup folder. Arguments are checked before a folder is
 * created or a file written, and a failure is thrown as a Refus with a French text. Backups go
 * through ecrire, which builds a temporary file and renames it; the other files go through
 * creerSansEcraser under a name made distinct by a nanosecond count. enregistrer binds the JSON
 * commands, while the ecrireRapport and ecrireSauvegarde methods give C++ callers the same paths.
 */
#include "host/commandes_fichiers.hpp"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "core/oversight/rapports/noms.hpp"
#include "core/registre/arguments.hpp"
#include "core/store/refus.hpp"
#include "core/sauvegarde/document.hpp"
#include "host/erreur_systeme.hpp"
#include "host/fichier_sortie.hpp"

namespace kemora {

namespace {
constexpr std::string_view debutSauvegarde = R"({"format":"kemora-sauvegarde")";
constexpr std::string_view debutHtml = "<!doctype html>";

// Goes through u8string so that the text is UTF-8 on every platform; the char8_t units are copied
// one by one into an ordinary string.
std::string affichage(const fs::path& chemin) {
  const auto u8 = chemin.u8string();
  return std::string(u8.begin(), u8.end());
}

// The reverse of affichage. Building a path from a plain char string would use the system's narrow
// encoding on Windows and could spoil accented names.
fs::path depuisUtf8(std::string_view nom) { return fs::path(std::u8string(nom.begin(), nom.end())); }

[[noreturn]] void refuser(std::string_view quoi, const std::error_code& e) {
  throw Refus(std::string(quoi) + " : " + texteErreurSysteme(e));
}

// Created without replacing anything, written whole; the creation and write errors are the command's.
fs::path creerSansEcraser(const fs::path& chemin, std::string_view octets, std::string_view erreurCreation,
                          std::string_view erreurEcriture) {
  FichierSortie f;
  if (auto e = f.ouvrir(chemin, FichierSortie::Creation::SansEcraser)) refuser(erreurCreation, e);
  if (auto e = f.ecrire(octets)) refuser(erreurEcriture, e);
  if (auto e = f.fermer()) refuser(erreurEcriture, e);
  return chemin;
}

fs::path dossierCree(const fs::path& dossier, std::string_view erreur) {
  std::error_code ec;
  fs::create_directories(dossier, ec);
  if (ec) refuser(erreur, ec);
  return dossier;
}

// A commercial document's doctype is accepted in any case; a report's only as written.
bool estHtml(std::string_view html, std::size_t maximum, bool casQuelconque = false) {
  // 15 is the length of debutHtml. This test must come first, because std::equal below reads 15
  // characters of html without checking where it ends.
  if (html.size() < 15 || html.size() > maximum) return false;
  if (!casQuelconque) return html.starts_with(debutHtml);
  return std::equal(debutHtml.begin(), debutHtml.end(), html.begin(), [](char a, char b) {
    // Only the document's letters are lowered, since debutHtml is already lower case: <!DOCTYPE
    // HTML> matches.
    return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
  });
}

// The reference becomes part of a file name, so only ASCII letters, digits and hyphens pass:
// VTE-2024-001 is accepted, while VTE-1/2 is refused for its slash.
bool referenceValide(std::string_view r) {
  if (r.size() < 4) return false;
  if (!(r.starts_with("VTE-") || r.starts_with("REC-") || r.starts_with("ACH-"))) return false;
  return std::all_of(r.begin(), r.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// The three kinds and their names in a file: the kind without what is not a letter or digit.
std::optional<std::string_view> nomDuType(std::string_view kind) {
  if (kind == "Facture") return "Facture";
  if (kind == "Reçu") return "Reçu";
  if (kind == "Bon d'achat") return "Bondachat";
  return std::nullopt;
}
}  // namespace

// Codes with the top bit set are shown in hexadecimal, the usual form of Windows error codes:
// 0xC0000005 gives "code de sortie 0xc0000005", and 1 gives "code de sortie 1". The longest result
// is 25 characters, so the buffer is large enough.
std::string texteStatut(std::uint32_t statut) {
  char t[32];
  if (statut & 0x80000000u)
    std::snprintf(t, sizeof t, "code de sortie 0x%x", statut);
  else
    std::snprintf(t, sizeof t, "code de sortie %u", statut);
  return t;
}

fs::path CommandesFichiers::dossierSauvegardes() {
  const auto utilisateur = plateforme_.dossierUtilisateur();
  if (!utilisateur) throw Refus("Dossier utilisateur introuvable");
  std::error_code ec;
  const fs::path documents = plateforme_.dossierDocuments(*utilisateur);
  // An error while looking at the documents folder counts as its absence, and the backups then go
  // under the user's own folder.
  const fs::path base = fs::is_directory(documents, ec) ? documents : *utilisateur;
  return dossierCree(base / "KEMORA Sauvegardes" / "Rorurovudodo", "Création du dossier de sauvegarde");
}

json::object CommandesFichiers::sauvegarder(const json::object& args) {
  const std::string_view contenu = texteArgument(args, "contenu");
  // Checked here as well as in SortieFichier, so that bad content is refused before the backup
  // folder is created.
  if (contenu.size() < debutSauvegarde.size() || contenu.size() > tailleMaxSauvegarde ||
      !contenu.starts_with(debutSauvegarde))
    throw Refus("Contenu de sauvegarde invalide");
  // The lambda refers to the local contenu, which is enough because ecrire calls it before
  // returning.
  Fichier f = ecrire([&](SortieSauvegarde& sortie) { sortie.ajouter(contenu); }, texteArgument(args, "horodatage"),
                     texteArgument(args, "motif"));
  return json::object{{"path", std::move(f.chemin)}, {"dossier", std::move(f.dossier)}};
}

namespace {
// The backup file as it is written: its size and its beginning checked on the way.
class SortieFichier final : public SortieSauvegarde {
 public:
  // Keeps only a reference: the FichierSortie must be open already and outlive this object.
  explicit SortieFichier(FichierSortie& f) : f_(f) {}
  void ajouter(std::string_view morceau) override {
    // Gathers the first 29 bytes, the length of debutSauvegarde, even when they arrive in pieces:
    // with pieces of 10 and 40 bytes, debut_ takes 10, then 19. The test also keeps the unsigned
    // subtraction from wrapping once enough bytes have been written.
    if (ecrits_ < debutSauvegarde.size()) debut_.append(morceau.substr(0, debutSauvegarde.size() - ecrits_));
    ecrits_ += morceau.size();
    // Tested before the write, so the piece that would pass the limit never reaches the file.
    if (ecrits_ > tailleMaxSauvegarde) throw Refus("Contenu de sauvegarde invalide");
    if (auto e = f_.ecrire(morceau)) refuser("Écriture de la sauvegarde", e);
  }
  void remplacerDebut(std::string_view debut, std::size_t longueur) override {
    // The replacement must have exactly the announced length and lie within what is already
    // written; it overwrites in place, so the bytes after it do not move and ecrits_ stays the
    // same.
    if (debut.size() != longueur || longueur > ecrits_) throw Refus("Contenu de sauvegarde invalide");
    debut_ = debut.substr(0, debutSauvegarde.size());
    if (auto e = f_.ecrireAuDebut(debut)) refuser("Écriture de la sauvegarde", e);
  }
  bool valide() const { return ecrits_ >= debutSauvegarde.size() && debut_ == debutSauvegarde; }

 private:
  FichierSortie& f_;
  std::uint64_t ecrits_ = 0;
  std::string debut_;
};
}  // namespace

HoteSauvegardes::Fichier CommandesFichiers::ecrire(const std::function<void(SortieSauvegarde&)>& contenu,
                                                   std::string_view horodatage, std::string_view motif) {
  // The timestamp goes into the file name, so it is limited to 1 to 20 digits and hyphens; this
  // leaves no way to write a path separator.
  if (horodatage.empty() || horodatage.size() > 20 ||
      !std::all_of(horodatage.begin(), horodatage.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; }))
    throw Refus("Horodatage invalide");

  // The prefix is chosen from a closed list: motif auto with 2024-05-01 gives
  // sauvegarde-auto-2024-05-01.json. The pruning below relies on this spelling.
  std::string_view prefixe;
  if (motif == "manuelle")
    prefixe = "sauvegarde";
  else if (motif == "auto")
    prefixe = "sauvegarde-auto";
  else if (motif == "avant-restauration")
    prefixe = "avant-restauration";
  else
    throw Refus("Type de sauvegarde inconnu");

  const fs::path dossier = dossierSauvegardes();
  const std::string nom = std::string(prefixe) + "-" + std::string(horodatage) + ".json";
  const fs::path final = dossier / nom;
  // Placed in the same folder as the final file, so the rename does not have to cross file
  // systems.
  const fs::path temporaire = dossier / (nom + ".tmp");

  // Written as it is built, flushed before the rename: an interrupted backup never leaves a
  // truncated final file, and a refused one leaves no temporary file.
  try {
    // f and sortie live inside the try block, so both are destroyed before the catch block removes
    // the temporary file.
    FichierSortie f;
    if (auto e = f.ouvrir(temporaire, FichierSortie::Creation::Remplacer)) refuser("Écriture de la sauvegarde", e);
    SortieFichier sortie(f);
    contenu(sortie);
    // Can only be judged once contenu has returned, since remplacerDebut may rewrite the beginning
    // at any moment until then.
    if (!sortie.valide()) throw Refus("Contenu de sauvegarde invalide");
    if (auto e = f.synchroniser()) throw Refus(texteErreurSysteme(e));
    if (auto e = f.fermer()) refuser("Enregistrement de la sauvegarde", e);
  } catch (...) {
    std::error_code ignore;
    fs::remove(temporaire, ignore);
    throw;
  }
  std::error_code ec;
  // Replaces a backup that already has this name, for instance one made with the same motif and
  // timestamp.
  fs::rename(temporaire, final, ec);
  if (ec) refuser("Enregistrement de la sauvegarde", ec);

  // Pruning starts only after the new backup is in place, and only an automatic backup triggers
  // it.
  if (motif == "auto") {
    std::vector<fs::path> automatiques;
    for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
      const std::string n = affichage(it->path().filename());
      // The prefix ends with a hyphen after auto, so manual and pre-restoration backups are
      // neither counted nor removed, and the .json ending leaves out temporary files.
      if (n.starts_with("sauvegarde-auto-") && n.ends_with(".json")) automatiques.push_back(it->path());
    }
    if (ec) throw Refus(texteErreurSysteme(ec));
    // Names carry the date, so path order is age order.
    std::sort(automatiques.begin(), automatiques.end());
    // Keeps the 14 newest: with 16 files, i = 0 and 1 are removed and the loop stops at 2, as 16 <
    // 16 is false. Adding to i rather than subtracting from the size avoids an unsigned wrap when
    // there are fewer than 14. A file that cannot be removed is left for the next automatic
    // backup.
    for (std::size_t i = 0; i + 14 < automatiques.size(); ++i) {
      std::error_code ignore;
      fs::remove(automatiques[i], ignore);
    }
  }
  return {affichage(final), affichage(dossier)};
}

std::string CommandesFichiers::ouvrirDossier() {
  // Creates the folder if needed, so the command also works before the first backup.
  const fs::path dossier = dossierSauvegardes();
  const Lancement l = plateforme_.ouvrir(Ouverture::Dossier, dossier, false);
  if (!l.demarre) throw Refus("Ouverture du dossier impossible : " + l.erreur);
  return affichage(dossier);
}

namespace {
fs::path telechargements(Plateforme& p, std::string_view erreurAbsent) {
  const auto utilisateur = p.dossierUtilisateur();
  if (!utilisateur) throw Refus("Dossier utilisateur introuvable");
  const fs::path d = p.dossierTelechargements(*utilisateur);
  std::error_code ec;
  // Unlike the backup folder, this one is not created: if it is missing, or cannot be examined,
  // the command is refused with the caller's text.
  if (!fs::is_directory(d, ec)) throw Refus(std::string(erreurAbsent));
  return d;
}
}  // namespace

std::string CommandesFichiers::enregistrerCsv(const json::object& args) {
  const auto stem = stemDuRapport(texteArgument(args, "filename"), ".csv");
  const std::string_view contenu = texteArgument(args, "content");
  if (!stem || contenu.size() > 8'000'000) throw Refus("Nom de CSV invalide ou contenu trop volumineux");
  const fs::path dossier = telechargements(plateforme_, "Dossier Téléchargements introuvable");
  const fs::path chemin =
      dossier / (std::string(*stem) + "-" + std::to_string(plateforme_.nanosecondes()) + ".csv");
  creerSansEcraser(chemin, contenu, "Création du CSV", "Écriture du CSV");
  // The result is not read: the CSV is already saved, and its path is returned even if no program
  // opens it.
  plateforme_.ouvrir(Ouverture::FichierAssocie, chemin, false);
  return affichage(chemin);
}

json::object CommandesFichiers::enregistrerPdf(const json::object& args) {
  const auto stem = stemDuRapport(texteArgument(args, "filename"), ".pdf");
  const std::string_view b64 = texteArgument(args, "contentB64");
  // The encoded length is limited before the buffer is allocated; 20,000,000 Base64 characters
  // decode to at most 15,000,000 bytes, the limit tested again below.
  if (!stem || b64.size() > 20'000'000) throw Refus("Nom de PDF invalide ou contenu trop volumineux");

  // Four characters give three bytes, and the extra 3 covers an incomplete last group: 100
  // characters reserve 78 bytes for at most 75.
  std::string octets(b64.size() / 4 * 3 + 3, '\0');
  std::size_t longueur = 0;
  // With no list of characters to ignore and no end pointer, libsodium rejects spaces, line breaks
  // and trailing text instead of skipping them. This variant also requires the padding.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(octets.data()), octets.size(), b64.data(), b64.size(),
                        nullptr, &longueur, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    throw Refus("Décodage du PDF : texte Base64 invalide (caractère ou remplissage incorrect)");
  // Cuts the buffer to the decoded length; otherwise the spare zero bytes would be written to the
  // PDF.
  octets.resize(longueur);
  if (octets.size() < 100 || octets.size() > 15'000'000 || !std::string_view(octets).starts_with("%PDF-"))
    throw Refus("Fichier PDF invalide");

  const fs::path dossier = telechargements(plateforme_, "Dossier Téléchargements introuvable");
  const fs::path chemin =
      dossier / (std::string(*stem) + "-" + std::to_string(plateforme_.nanosecondes()) + ".pdf");
  creerSansEcraser(chemin, octets, "Création du PDF", "Écriture du PDF");
  const Lancement l = plateforme_.ouvrir(Ouverture::FichierAssocie, chemin, true);
  // A viewer that fails does not refuse the command, since the file is saved; opened is true only
  // if the program started and ended with status 0.
  return json::object{{"path", affichage(chemin)}, {"opened", l.demarre && l.statut == 0}};
}

std::string CommandesFichiers::ecrireRapportCsv(const std::string& nomFichier, const std::string& contenu) {
  // Goes through the same JSON arguments as the command, so the name and size checks apply to C++
  // callers too.
  return enregistrerCsv(json::object{{"filename", nomFichier}, {"content", contenu}});
}

HoteRapports::Pdf CommandesFichiers::ecrireRapportPdf(const std::string& nomFichier, const std::string& base64) {
  const json::object r = enregistrerPdf(json::object{{"filename", nomFichier}, {"contentB64", base64}});
  // Both keys are present whenever enregistrerPdf returns; its failures leave as exceptions before
  // this line.
  return {std::string(r.at("path").as_string()), r.at("opened").as_bool()};
}

void CommandesFichiers::ouvrirRapport(const json::object& args) {
  const std::string_view html = texteArgument(args, "html");
  if (!estHtml(html, 4'000'000)) throw Refus("Rapport HTML invalide ou trop volumineux");
  const fs::path dossier = dossierCree(plateforme_.dossierTemporaire() / "kemora-pisci-rapports", "Dossier de rapports");
  // The process number and the nanosecond count keep reports from different runs apart in the
  // shared temporary folder.
  const fs::path chemin = dossier / ("rapport-" + std::to_string(plateforme_.numeroProcessus()) + "-" +
                                     std::to_string(plateforme_.nanosecondes()) + ".html");
  creerSansEcraser(chemin, html, "Création du rapport", "Écriture du rapport");
  const Lancement l = plateforme_.ouvrir(Ouverture::RapportHtml, chemin, true);
  // A program that never started and one that ended with an error get different texts. Either way
  // the command fails, though the HTML file stays on disk.
  if (!l.demarre) throw Refus("Navigateur indisponible : " + l.erreur);
  if (l.statut != 0) throw Refus("Ouverture du rapport échouée : " + texteStatut(l.statut));
}

void CommandesFichiers::ouvrirDocumentCommercial(const json::object& args) {
  const std::string_view html = texteArgument(args, "html");
  // The limit is half that of a report, and the doctype may be in any letter case.
  if (!estHtml(html, 2'000'000, true)) throw Refus("Document HTML invalide ou trop volumineux");
  const std::string_view reference = texteArgument(args, "reference");
  if (!referenceValide(reference)) throw Refus("Référence de document invalide");
  const auto type = nomDuType(texteArgument(args, "kind"));
  if (!type) throw Refus("Type de document invalide");

  const fs::path dossier =
      dossierCree(plateforme_.dossierTemporaire() / "kemora-pisci-documents-commerciaux", "Dossier temporaire");
  const std::string nom = std::string(*type) + "-" + std::string(reference) + "-" +
                          std::to_string(plateforme_.numeroProcessus()) + "-" +
                          std::to_string(plateforme_.nanosecondes()) + ".html";
  // The type can be "Reçu", so the name is converted explicitly from UTF-8; reference REC-12 gives
  // a name such as Reçu-REC-12-4242-1700.html.
  const fs::path chemin = dossier / depuisUtf8(nom);
  creerSansEcraser(chemin, html, "Création du document", "Écriture du document");
  const Lancement l = plateforme_.ouvrir(Ouverture::DocumentCommercial, chemin, true);
  if (!l.demarre) throw Refus("Navigateur indisponible : " + l.erreur);
  if (l.statut != 0) throw Refus("Ouverture du document échouée : " + texteStatut(l.statut));
}

HoteSauvegardes::Fichier CommandesFichiers::ecrireSauvegarde(const std::function<void(SortieSauvegarde&)>& contenu,
                                                             const std::string& horodatage, const std::string& motif) {
  // The content is not known in advance here, so its size and beginning are checked by
  // SortieFichier while it is written.
  return ecrire(contenu, horodatage, motif);
}

// The handlers capture this, so the object must outlive any command still running; Application
// stops the registry in its destructor before its members are destroyed.
void CommandesFichiers::enregistrer(Registre& registre) {
  registre.ajouter("save_backup", [this](Noyau&, const json::object& a) -> json::value { return sauvegarder(a); });
  registre.ajouter("open_backup_folder", [this](Noyau&, const json::object&) -> json::value {
    return json::string(ouvrirDossier());
  });
  registre.ajouter("save_report_csv", [this](Noyau&, const json::object& a) -> json::value {
    return json::string(enregistrerCsv(a));
  });
  registre.ajouter("save_report_pdf", [this](Noyau&, const json::object& a) -> json::value { return enregistrerPdf(a); });
  registre.ajouter("open_report_document", [this](Noyau&, const json::object& a) -> json::value {
    ouvrirRapport(a);
    // There is nothing to report on success, so the answer is JSON null; a failure has already
    // left as a Refus.
    return nullptr;
  });
  registre.ajouter("open_commercial_document", [this](Noyau&, const json::object& a) -> json::value {
    ouvrirDocumentCommercial(a);
    return nullptr;
  });
}

}  // namespace kemora
