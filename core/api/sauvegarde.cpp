// Commands of the backup panel (settings page) and of the frame's start step.
#include "core/api/sauvegarde.hpp"

#include "core/registre/arguments.hpp"

#include "core/store/cles.hpp"
#include "core/store/refus.hpp"
#include "core/sauvegarde/document.hpp"
#include "core/sauvegarde/enregistrement.hpp"
#include "core/sauvegarde/panneau.hpp"
#include "core/sauvegarde/reception.hpp"
#include "core/sauvegarde/restauration.hpp"
#include "core/sauvegarde/verification.hpp"

namespace kemora {

namespace {
// Exposes backup and restore as "sauvegarde.*" commands, turning the results of the backup
// functions into JSON and their refusals into messages for the page. A restore takes three steps:
// "recevoir" writes the chosen file piece by piece to noyau.reception, "verifier" checks it and
// returns what to confirm, and "restaurer" checks it again before replacing the data. The last two
// share one rule for picking the document, and the received file on disk is the only thing that
// links the calls.
json::object enObjet(const SauvegardeEnregistree& s) {
  json::object o{{"chemin", s.chemin}, {"dossier", s.dossier}, {"enregistrements", s.enregistrements}};
  // The download pair holds a name and a content. An empty content means the page fetches the file
  // by address: the name "a.json" gives "/telechargement/a.json". Otherwise the content travels in
  // the reply, and with no pair the key is left out.
  if (s.telechargement && s.telechargement->second.empty())
    o["telechargement"] = json::object{{"nom", s.telechargement->first}, {"adresse", "/telechargement/" + s.telechargement->first}};
  else if (s.telechargement)
    o["telechargement"] = json::object{{"nom", s.telechargement->first}, {"contenu", s.telechargement->second}};
  return o;
}

SauvegardeVerifiee verifierChoisie(Noyau& noyau, const json::object& args) {
  // A document passed in the arguments wins over a received file, even if one is present.
  if (args.contains("contenu")) return verifierSauvegarde(texteArgument(args, "contenu"));
  std::error_code ec;
  // The error_code form returns false instead of throwing, so a path that cannot be examined ends
  // in the same refusal as a missing file.
  if (noyau.reception.empty() || !std::filesystem::is_regular_file(noyau.reception, ec))
    throw Refus("Aucun fichier de sauvegarde reçu : choisissez-le à nouveau.");
  return verifierFichierSauvegarde(noyau.reception);
}
}  // namespace

// Makes a manual-type backup for a caller about to change data. The message it throws says nothing
// was modified, which holds only if the caller runs it before its first write. Exceptions other
// than Refus pass through unchanged.
json::object copieDeSecurite(Noyau& noyau) {
  try {
    return enObjet(enregistrerSauvegarde(noyau.store, motifManuelle, noyau.sauvegardes, noyau.telechargements));
  } catch (const Refus& e) {
    throw Refus(std::string("Sauvegarde de sécurité impossible, rien n’a été modifié : ") + e.what());
  }
}

void enregistrerCommandesSauvegarde(Registre& registre) {
  // The three tiles of the panel.
  registre.ajouter("sauvegarde.etat",
                   [](Noyau& noyau, const json::object&) -> json::value { return etatPanneauSauvegarde(noyau.store); });

  // "Sauvegarder maintenant": the panel shows the notice, or the error as it comes.
  registre.ajouter("sauvegarde.enregistrer", [](Noyau& noyau, const json::object&) -> json::value {
    try {
      SauvegardeEnregistree s = enregistrerSauvegarde(noyau.store, motifManuelle, noyau.sauvegardes, noyau.telechargements);
      json::object r = enObjet(s);
      r["notice"] = messageSauvegardeTerminee(s);
      return r;
    } catch (const Refus& e) {
      throw Refus(std::string("Sauvegarde impossible : ") + e.what());
    }
  });

  registre.ajouter("sauvegarde.automatique", [](Noyau& noyau, const json::object&) -> json::value {
    return sauvegardeAutomatique(noyau.store, noyau.sauvegardes);
  });

  registre.ajouter("sauvegarde.activerAutomatique", [](Noyau& noyau, const json::object& args) -> json::value {
    const json::value* active = args.if_contains("active");
    // get_bool does not check the kind itself, so this test must come first. A missing value, 1 or
    // "oui" is refused before anything is written.
    if (!active || !active->is_bool())
      throw Refus("Réglage de la sauvegarde automatique invalide : activée ou désactivée attendu. Rien n’a changé.");
    const bool oui = active->get_bool();
    // The setting is stored as the text "oui" or "non", while the page gets the boolean back, and
    // only once the write has succeeded.
    if (!noyau.store.ecrireTextes({{std::string(cleSauvegardeAutoActive), std::string(oui ? "oui" : "non")}}))
      throw Refus("Le réglage de la sauvegarde automatique n’a pas pu être enregistré.");
    return oui;
  });

  registre.ajouter("sauvegarde.ouvrirDossier", [](Noyau& noyau, const json::object&) -> json::value {
    // Without a backup host there is no folder to open, so the page receives a fixed text in place
    // of the host's answer.
    if (!noyau.sauvegardes) return json::string(telechargementsNavigateur);
    return json::string(noyau.sauvegardes->ouvrirDossierSauvegardes());
  });

  // The chosen file comes in pieces into a file of the data folder: memory does not grow with it.
  registre.ajouter("sauvegarde.recevoir", [](Noyau& noyau, const json::object& args) -> json::value {
    if (noyau.reception.empty()) throw Refus("Réception du fichier impossible.");
    const json::value* debut = args.if_contains("debut");
    const std::string_view morceau = texteArgument(args, "morceau");
    // Only a literal true marks the first piece; an absent "debut", or a value such as 1, counts
    // as false.
    return static_cast<std::int64_t>(recevoirMorceau(noyau.reception, morceau, debut && debut->is_bool() && debut->get_bool()));
  });

  // What the confirmation box shows: the file received, or a document handed whole.
  registre.ajouter("sauvegarde.verifier", [](Noyau& noyau, const json::object& args) -> json::value {
    return confirmationRestauration(noyau.store, verifierChoisie(noyau, args));
  });

  // Checked again here: the restore trusts nothing the page kept between the two calls.
  registre.ajouter("sauvegarde.restaurer", [](Noyau& noyau, const json::object& args) -> json::value {
    SauvegardeVerifiee v = verifierChoisie(noyau, args);
    auto avant = restaurerSauvegarde(noyau.store, v, noyau.sauvegardes, noyau.telechargements);
    // Reached only when the restore did not throw, so after a failure the received file is still
    // there for another try. A document passed in the arguments leaves that file alone.
    if (!args.contains("contenu")) {
      std::error_code ignore;
      // The data is already restored at this point, so a failed removal is ignored and not
      // reported as a failed restore.
      std::filesystem::remove(noyau.reception, ignore);
    }
    return json::object{
        {"notice", "Restauration terminée. Le logiciel redémarre avec les données de la sauvegarde…"},
        {"avantRestauration", avant ? json::value(enObjet(*avant)) : json::value(nullptr)},
    };
  });
}

}  // namespace kemora
