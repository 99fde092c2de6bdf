#pragma once
// What the backup panel of the settings page shows: its tiles, its messages and the lines of
// the confirmation box, written here so the interface only lays them out.
#include <boost/json.hpp>

#include <cstdint>
#include <string>

#include "core/sauvegarde/enregistrement.hpp"
#include "core/sauvegarde/verification.hpp"
#include "core/store/store.hpp"

namespace kemora {

// "14 mars 2025 à 09:30", in the clock's local time.
std::string afficherInstantLong(std::int64_t instantMs, const Horloge& horloge);

// {derniere, derniereAncienne, enregistrements, automatique}: the three tiles.
json::object etatPanneauSauvegarde(Store& store);

// "Sauvegarde terminée : {n} enregistrement(s) dans « {chemin} ».", then the repaired records.
std::string messageSauvegardeTerminee(const SauvegardeEnregistree& s);

// {logiciel, creeLe, contenu, actuels}: the confirmation box's lines for a verified file.
json::object confirmationRestauration(Store& store, const SauvegardeVerifiee& v);

}  // namespace kemora
