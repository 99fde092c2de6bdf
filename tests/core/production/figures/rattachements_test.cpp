/*
 * Checks the two texts that name a pond: a label made of the pond and its farm, and a choice text
 * that puts the pond's code in front. Both look the farm up by identifier in the same index.
 */
#include "core/production/figures/rattachements.hpp"

#include <gtest/gtest.h>

namespace kemora {
namespace {

namespace json = boost::json;

TEST(LibelleBassin, NommeLeBassinAvecSaFerme) {
  const json::array fermesTable{json::object{{"id", "f1"}, {"nom", "Ferme de Say"}}, json::object{{"id", "f2"}, {"nom", ""}}};
  const IndexParId fermes = indexParId(fermesTable);
  struct Cas {
    json::object bassin;
    const char* libelle;
    const char* choix;
  };
  // Each case gives the pond, its label, then its choice text. The separator must vanish along
  // with the farm's name.
  const Cas cas[] = {
      {{{"code", "BAS-0001"}, {"nom", "Étang 2"}, {"fermeId", "f1"}}, "Étang 2 · Ferme de Say", "BAS-0001 · Étang 2 · Ferme de Say"},
      // attached to no farm, to a farm deleted since, or to a farm without a name: the pond alone
      {{{"code", "BAS-0002"}, {"nom", "Étang 2"}, {"fermeId", ""}}, "Étang 2", "BAS-0002 · Étang 2"},
      {{{"code", "BAS-0003"}, {"nom", "Cage C1"}, {"fermeId", "disparue"}}, "Cage C1", "BAS-0003 · Cage C1"},
      {{{"code", "BAS-0004"}, {"nom", "Bac 1"}, {"fermeId", "f2"}}, "Bac 1", "BAS-0004 · Bac 1"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(libelleBassin(&c.bassin, fermes), c.libelle);
    EXPECT_EQ(choixBassin(c.bassin, fermes), c.choix);
  }
  // A missing pond gives a dash; the choice text takes a reference, so it has no such case.
  EXPECT_EQ(libelleBassin(nullptr, fermes), "—");
}

}  // namespace
}  // namespace kemora
