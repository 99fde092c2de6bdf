/*
 * Reads a backup once from start to end, then decides on the collected findings whether it may be
 * restored. Both entry points wrap their input in a function that opens a fresh source, which the
 * result keeps so that the restore can read the same content again. The restore also runs the same
 * checks on its own reading.
 */
#include "core/sauvegarde/verification.hpp"

#include "core/sauvegarde/document.hpp"
#include "core/store/refus.hpp"

namespace kemora {

void controlerLecture(const LectureSauvegarde& l) {
  if (!l.lisible) throw Refus("Ce fichier n'est pas une sauvegarde KEMORA (format illisible).");
  // An absent format is an empty optional, which never equals the expected text, so it is refused
  // here too.
  if (!l.objet || l.format != std::optional<std::string>(formatSauvegarde) || !l.donneesObjet)
    throw Refus("Ce fichier n'est pas une sauvegarde KEMORA.");
  if (l.produitId != std::optional<std::string>(produitId)) {
    const std::string origine = l.produitNom && !l.produitNom->empty() ? *l.produitNom : std::string("un autre logiciel");
    throw Refus("Cette sauvegarde vient de " + origine + " : elle ne peut pas être restaurée dans " +
                std::string(produitNom) + ".");
  }
  if (!l.textesSeulement) throw Refus("Sauvegarde endommagée : contenu inattendu.");
  if (!l.controle || *l.controle != l.empreinte)
    throw Refus("Sauvegarde endommagée ou modifiée : le contrôle d'intégrité a échoué. Rien n'a été restauré.");
}

namespace {
SauvegardeVerifiee verifier(std::function<std::unique_ptr<SourceSauvegarde>()> ouvrir) {
  std::unique_ptr<SourceSauvegarde> source = ouvrir();
  // Tested before reading, so an oversized file costs no decoding.
  if (source->taille() > tailleMaxSauvegarde) throw Refus("Fichier trop volumineux.");
  const LectureSauvegarde l = lireSauvegarde(*source);
  controlerLecture(l);
  return SauvegardeVerifiee{l.produitNom.value_or(""), l.produitVersion.value_or(""), l.creeLe.value_or(""),
                            l.empreinte, l.tables, l.enregistrements, source->taille(), std::move(ouvrir)};
}
}  // namespace

SauvegardeVerifiee verifierSauvegarde(std::string_view contenu) {
  if (contenu.size() > tailleMaxSauvegarde) throw Refus("Fichier trop volumineux.");
  // The text is copied into shared ownership because the opener outlives this call, and the
  // caller's view may not.
  auto texte = std::make_shared<const std::string>(contenu);
  return verifier([texte] { return sourceTexte(texte); });
}

SauvegardeVerifiee verifierFichierSauvegarde(const std::filesystem::path& chemin) {
  return verifier([chemin] { return sourceFichier(chemin); });
}

}  // namespace kemora
