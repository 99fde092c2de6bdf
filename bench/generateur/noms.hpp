/*
 * Constant word lists and places that give generated records their plausible texts, picked by
 * random draws such as the one relevesEau makes from observationsEau. The entries are views of
 * string literals, so they stay valid for the whole run and can be kept without copying. Array
 * lengths are deduced from the entries, so a list grows by adding a line. Adding, removing or
 * moving an entry can change what a given seed produces.
 */
#pragma once
// Names of people and places of Niger the generated organisation draws from.
#include <array>
#include <string_view>

namespace kemora::generateur::detail {

using namespace std::string_view_literals;

// Coordinates are decimal degrees, positive to the north and east.
struct Lieu {
  std::string_view region, departement, commune;
  double latitude, longitude;  // around the commune
  int poids;                   // how many farms it holds against the others (the river valley most)
};

// Weights count only against their sum, now 91: Kollo's 14 is about 15 percent, and a new place
// lowers the share of the others.
inline constexpr std::array lieux{
    Lieu{"Tillabéri", "Kollo", "Kollo", 13.31, 2.34, 14},   Lieu{"Tillabéri", "Say", "Say", 13.10, 2.37, 10},
    Lieu{"Tillabéri", "Tillabéri", "Tillabéri", 14.21, 1.45, 9}, Lieu{"Tillabéri", "Ayorou", "Ayorou", 14.73, 0.92, 5},
    Lieu{"Tillabéri", "Téra", "Gothèye", 13.86, 1.57, 4},   Lieu{"Niamey", "Niamey", "Niamey IV", 13.51, 2.13, 8},
    Lieu{"Niamey", "Niamey", "Niamey V", 13.49, 2.09, 6},   Lieu{"Dosso", "Gaya", "Gaya", 11.88, 3.45, 9},
    Lieu{"Dosso", "Dosso", "Dosso", 13.05, 3.19, 4},        Lieu{"Dosso", "Boboye", "Birni N'Gaouré", 13.09, 2.91, 3},
    Lieu{"Tahoua", "Birni N'Konni", "Birni N'Konni", 13.79, 5.25, 4}, Lieu{"Tahoua", "Madaoua", "Madaoua", 14.07, 6.43, 2},
    Lieu{"Maradi", "Madarounfa", "Madarounfa", 13.31, 7.16, 4}, Lieu{"Maradi", "Guidan Roumdji", "Guidan Roumdji", 13.66, 6.70, 2},
    Lieu{"Zinder", "Mirriah", "Mirriah", 13.71, 9.15, 2},   Lieu{"Diffa", "Diffa", "Diffa", 13.32, 12.61, 3},
    Lieu{"Diffa", "N'Guigmi", "N'Guigmi", 14.25, 13.11, 1},  Lieu{"Agadez", "Agadez", "Agadez", 16.97, 7.99, 1},
};

// Villages carry no region or commune, so nothing here ties one to a Lieu. The sv suffix makes the
// array deduce string_view; an entry without it would not compile beside the others.
inline constexpr std::array villages{
    "Karma"sv,   "Namaro"sv,    "Boubon"sv,  "Saga"sv,       "Lossa"sv,     "Koutoukalé"sv, "Tondibia"sv,
    "Kirtachi"sv, "Goudel"sv,   "Youri"sv,   "Diamballa"sv,  "Sona"sv,      "Kouré"sv,      "Bangoutara"sv,
    "Tanda"sv,   "Sia"sv,       "Bengou"sv,  "Dolé"sv,       "Guéchémé"sv,  "Tessa"sv,      "Dan Issa"sv,
    "Gabi"sv,    "Toumour"sv,   "Chétimari"sv, "Bosso"sv,    "Kabé"sv,      "Liboré"sv,     "Sorey"sv,
};

inline constexpr std::array prenomsHommes{
    "Moussa"sv, "Issoufou"sv, "Abdou"sv,  "Hamani"sv,   "Ibrahim"sv, "Souleymane"sv, "Boubacar"sv, "Harouna"sv,
    "Adamou"sv, "Mahamadou"sv, "Oumarou"sv, "Seyni"sv, "Ali"sv,     "Idrissa"sv,    "Garba"sv,    "Yacouba"sv,
};
inline constexpr std::array prenomsFemmes{
    "Aïssata"sv, "Mariama"sv, "Hadiza"sv, "Zeinabou"sv, "Rakia"sv, "Fati"sv, "Hawa"sv, "Balkissa"sv,
    "Salamatou"sv, "Ramatou"sv, "Haoua"sv, "Safiatou"sv,
};
// "Garba" is also in prenomsHommes, so a first name and a family name can be the same word.
inline constexpr std::array noms{
    "Issa"sv,   "Maïga"sv,   "Hama"sv,    "Souley"sv,  "Abdoulaye"sv, "Moumouni"sv, "Amadou"sv, "Djibo"sv,
    "Kountché"sv, "Halidou"sv, "Sani"sv,  "Bako"sv,    "Yayé"sv,      "Tahirou"sv,  "Dan Baki"sv, "Ousmane"sv,
    "Zakari"sv, "Hassane"sv, "Garba"sv,   "Mounkaïla"sv,
};

inline constexpr std::array fournisseurs{"Écloserie de Kollo"sv, "Station de Sona"sv, "Écloserie de Gaya"sv,
                                         "Centre piscicole de Tillabéri"sv, "Alevins du fleuve"sv};

// relevesEau draws one for about 15 percent of readings, whatever the values measured. The entries
// must stay string_view to match the empty view used otherwise.
inline constexpr std::array observationsEau{"Eau verte"sv, "Eau trouble après la pluie"sv, "Poissons en surface le matin"sv,
                                            "Renouvellement partiel"sv, "RAS"sv};

}  // namespace kemora::generateur::detail
