#pragma once
// The Reports page: its cards (kept until a table it reads changes) and the two exports of each
// report, built here and written by the host — or handed back for a browser download.
//   rapports.page            → {cartes, rapports: [{nom, titre, icone, description}], registresIllisibles}
//   rapports.csv {rapport}   → {message, telechargement?: {nom, contenu}}
//   rapports.pdf {rapport}   → {message, telechargement?: {nom, base64}}
#include <boost/json.hpp>
#include <string>

#include "core/oversight/rapports/catalogue.hpp"
#include "core/registre/registre.hpp"

namespace kemora::rapports {

// The file of one export: its name ("{stem}.csv" / "{stem}.pdf") and its content.
struct Export {
  std::string nom;
  std::string contenu;  // CSV text, or PDF bytes
};
Export construireCsv(Store& store, std::size_t rang);
Export construirePdf(Store& store, std::size_t rang);

// The export's local date and time, "dd/mm/yyyy hh:mm:ss".
std::string momentExport(const Horloge& horloge);

void enregistrerCommandes(Registre& registre);

}  // namespace kemora::rapports
