#pragma once
// The update and restart services as commands of the window's bridge, beside the core's:
//   update_channel              → {relie, raison}: whether this copy has an update channel, and
//                                 why not when its installation names one that cannot be used
//   update_check                → null, or {version, notes, date} (the offer is kept here)
//   update_download_and_install {version} → null once installed; events on the way:
//       {"evenement":"Started","contentLength":n|null,"pourcentage":0}
//       {"evenement":"Progress","chunkLength":n,"pourcentage":p}
//       {"evenement":"Finished","pourcentage":100}
//   restart                     → null; the new version is started and this one closes
// The page names a version only: the package's address and signature come from the manifest
// the host read itself. They run on their own thread, so the pages stay usable meanwhile.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/registre/registre.hpp"
#include "host/mise_a_jour/service.hpp"

namespace kemora::maj {

class ExtensionMiseAJour {
 public:
  // `fermer` closes the application once the new version has been started.
  ExtensionMiseAJour(ServiceMiseAJour& service, std::function<void()> fermer)
      : service_(service), fermer_(std::move(fermer)) {}

  static bool connait(std::string_view commande);

  // update_channel reads only the fixed configuration: it answers at once, on any thread, even
  // while a check or a download holds the update thread.
  static bool immediate(std::string_view commande);
  Reponse canal() const;

  // Never throws: a failure is the command's French text.
  Reponse executer(std::string_view commande, std::string_view argumentsJson,
                   const std::function<void(const std::string&)>& evenement);

 private:
  ServiceMiseAJour& service_;
  std::function<void()> fermer_;
  std::map<std::string, Offre, std::less<>> offres_;
  bool installee_ = false;
};

}  // namespace kemora::maj
