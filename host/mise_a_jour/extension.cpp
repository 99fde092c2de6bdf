/*
 * Answers the page's update commands by turning each into calls on the update service and the
 * result into JSON text. A check stores its offer by version; an installation takes only the
 * version name from the page and looks that offer up, so the check must come first. While the
 * service installs, its events are thinned out and passed on to the page. Failures come back as a
 * false reply with a text instead of an exception.
 */
#include "host/mise_a_jour/extension.hpp"

#include "core/store/json_texte.hpp"
#include "core/store/refus.hpp"

namespace kemora::maj {

namespace {
constexpr std::string_view canalCommande = "update_channel";
constexpr std::string_view verifierCommande = "update_check";
constexpr std::string_view installerCommande = "update_download_and_install";
constexpr std::string_view redemarrerCommande = "restart";
}  // namespace

bool ExtensionMiseAJour::connait(std::string_view c) {
  return c == canalCommande || c == verifierCommande || c == installerCommande || c == redemarrerCommande;
}

bool ExtensionMiseAJour::immediate(std::string_view c) { return c == canalCommande; }

Reponse ExtensionMiseAJour::canal() const {
  const ConfigurationMiseAJour& c = service_.configuration();
  return {true, texteJson(json::object{{"relie", c.relie()}, {"raison", c.canalIllisible}})};
}

Reponse ExtensionMiseAJour::executer(std::string_view commande, std::string_view argumentsJson,
                                     const std::function<void(const std::string&)>& evenement) {
  try {
    if (commande == canalCommande) return canal();
    if (commande == verifierCommande) {
      const auto offre = service_.verifier();
      if (!offre) return {true, "null"};
      // Offers add up from one check to the next: the same version found again replaces its entry,
      // and a check that finds nothing leaves the earlier ones installable.
      offres_[offre->version] = *offre;
      return {true, texteJson(json::object{{"version", offre->version}, {"notes", offre->notes}, {"date", offre->datePublication}})};
    }
    if (commande == installerCommande) {
      json::error_code ec;
      const json::value args = json::parse(argumentsJson, ec);
      // Malformed text, a value that is not an object and a missing key all end as the same null
      // pointer.
      const json::value* v = !ec && args.is_object() ? args.get_object().if_contains("version") : nullptr;
      if (!v || !v->is_string()) throw Refus("version à installer absente");
      if (installee_) throw Refus("une nouvelle version est déjà installée : redémarrez le logiciel");
      const auto offre = offres_.find(std::string_view(v->get_string()));
      if (offre == offres_.end()) throw Refus("cette version n’est pas proposée : recherchez de nouveau les mises à jour");
      Pourcentage pourcentage;
      // A piece arrives every few kilobytes: the page hears of them when the percentage moves,
      // or every mebibyte, with the length received since the last event.
      int dernier = -1;
      std::uint64_t enAttente = 0;
      bool morceauxDits = false;
      service_.installer(offre->second, [&](const Evenement& e) {
        const int p = pourcentage.recevoir(e);
        json::object o;
        switch (e.type) {
          case Evenement::Debut:
            o = {{"evenement", "Started"},
                 {"contentLength", e.longueurTotale ? json::value(*e.longueurTotale) : json::value(nullptr)}};
            break;
          case Evenement::Progression:
            enAttente += e.longueurMorceau;
            // While the percentage stands still, pieces of 16 KiB add up unsaid until the 64th
            // brings enAttente to 1 MiB (64 × 16384 = 1 << 20). The first piece is told whatever
            // its size.
            if (p == dernier && enAttente < (1u << 20) && morceauxDits) return;
            morceauxDits = true;
            o = {{"evenement", "Progress"}, {"chunkLength", enAttente}};
            enAttente = 0;
            break;
          case Evenement::Fin:
            if (enAttente)  // the pieces not yet told, so that the lengths add up to the whole
              evenement(texteJson(json::object{{"evenement", "Progress"}, {"chunkLength", enAttente}, {"pourcentage", dernier}}));
            o = {{"evenement", "Finished"}};
            break;
        }
        o["pourcentage"] = p;
        dernier = p;
        evenement(texteJson(o));
      });
      // Reached only when the service returned without throwing, so after a failure the same offer
      // can be tried again.
      installee_ = true;
      return {true, "null"};
    }
    if (commande == redemarrerCommande) {
      service_.redemarrer();
      // Comes after the start of the new version: if that throws, this copy stays open.
      fermer_();
      return {true, "null"};
    }
    return {false, "Commande inconnue : " + std::string(commande)};
  } catch (const Refus& r) {
    return {false, r.what()};
  } catch (const std::exception&) {
    return {false, "erreur inattendue du service de mise à jour"};
  }
}

}  // namespace kemora::maj
