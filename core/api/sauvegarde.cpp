// Commands of the backup panel (settings page) and of the frame's start step.
#include "core/api/sauvegarde.hpp"

#include "core/registre/arguments.hpp"

#include "core/store/cles.hpp"
#include "core/store/refus.hpp"
#include "core/sauvegarde/document.hpp"
#include "core/sauvegarde/enregistrement.hpp"
#include "core/sauvegarde/panneau.hpp"
#include "core/sauvegarde/restauration.hpp"
#include "core/sauvegarde/verification.hpp"

namespace kemora {

namespace {
json::object enObjet(const SauvegardeEnregistree& s) {
  json::object o{{"chemin", s.chemin}, {"dossier", s.dossier}, {"enregistrements", s.enregistrements}};
  if (s.telechargement)
    o["telechargement"] = json::object{{"nom", s.telechargement->first}, {"contenu", s.telechargement->second}};
  return o;
}
}  // namespace

json::object copieDeSecurite(Noyau& noyau) {
  try {
    return enObjet(enregistrerSauvegarde(noyau.store, motifManuelle, noyau.sauvegardes));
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
      SauvegardeEnregistree s = enregistrerSauvegarde(noyau.store, motifManuelle, noyau.sauvegardes);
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
    if (!active || !active->is_bool())
      throw Refus("Réglage de la sauvegarde automatique invalide : activée ou désactivée attendu. Rien n’a changé.");
    const bool oui = active->get_bool();
    if (!noyau.store.ecrireTextes({{std::string(cleSauvegardeAutoActive), std::string(oui ? "oui" : "non")}}))
      throw Refus("Le réglage de la sauvegarde automatique n’a pas pu être enregistré.");
    return oui;
  });

  registre.ajouter("sauvegarde.ouvrirDossier", [](Noyau& noyau, const json::object&) -> json::value {
    if (!noyau.sauvegardes) return json::string(telechargementsNavigateur);
    return json::string(noyau.sauvegardes->ouvrirDossierSauvegardes());
  });

  // What the confirmation box shows; the document itself stays in the interface's file.
  registre.ajouter("sauvegarde.verifier", [](Noyau& noyau, const json::object& args) -> json::value {
    return confirmationRestauration(noyau.store, verifierSauvegarde(texteArgument(args, "contenu")));
  });

  // Checked again here: the restore trusts nothing the page kept between the two calls.
  registre.ajouter("sauvegarde.restaurer", [](Noyau& noyau, const json::object& args) -> json::value {
    SauvegardeVerifiee v = verifierSauvegarde(texteArgument(args, "contenu"));
    auto avant = restaurerSauvegarde(noyau.store, v, noyau.sauvegardes);
    return json::object{
        {"notice", "Restauration terminée. Le logiciel redémarre avec les données de la sauvegarde…"},
        {"avantRestauration", avant ? json::value(enObjet(*avant)) : json::value(nullptr)},
    };
  });
}

}  // namespace kemora
