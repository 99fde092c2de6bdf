/*
 * Checks the French text given for system error codes: a table pairs errno values with the exact
 * sentence expected, run as one parameterised test, and a separate test covers a code outside that
 * table.
 */
#include "host/erreur_systeme.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace kemora {
namespace {

struct CasErreur {
  int errnoValeur;
  const char* texte;
};

class ErreurSysteme : public ::testing::TestWithParam<CasErreur> {};

TEST_P(ErreurSysteme, LaRaisonEstEnFrancais) {
  EXPECT_EQ(texteErreurSysteme(std::error_code(GetParam().errnoValeur, std::generic_category())), GetParam().texte);
}

INSTANTIATE_TEST_SUITE_P(Raisons, ErreurSysteme,
                         ::testing::Values(CasErreur{ENOENT, "fichier ou dossier introuvable"},
                                           CasErreur{EACCES, "accès refusé"},
                                           CasErreur{EEXIST, "un fichier de ce nom existe déjà"},
                                           CasErreur{ENOSPC, "plus de place sur le disque"},
                                           CasErreur{EROFS, "le disque est en lecture seule"},
                                           CasErreur{ENOTDIR, "un élément du chemin n’est pas un dossier"},
                                           CasErreur{EISDIR, "un dossier porte ce nom"}));

TEST(ErreurSystemeInconnue, NeReprendPasLeTexteAnglaisDuSysteme) {
  // EDOM is a valid errno value with no row in the table above, so it reaches the numbered
  // fallback text.
  const std::error_code rare(EDOM, std::generic_category());
  const std::string texte = texteErreurSysteme(rare);
  EXPECT_EQ(texte, "erreur du système n° " + std::to_string(EDOM));
  // The system's own message must not appear even as a part of the text.
  EXPECT_EQ(texte.find(rare.message()), std::string::npos);
}

}  // namespace
}  // namespace kemora
