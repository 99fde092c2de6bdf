/*
 * Lays a report out as a landscape table with libHaru and returns the bytes of the PDF. A Document
 * serves once: its constructor opens the library, loads the fonts and sets the column widths, then
 * construire draws the summary, the title band, the rows and the footers, and serialises. Texts
 * are cleaned for their font and wrapped by its glyph widths before they are drawn, so a height is
 * known before a page break is decided. Drawing moves y_ down from the top of the page. Library
 * errors gather in erreur_, and verifier turns them into a Refus.
 */
#include "core/oversight/rapports/pdf.hpp"

#include <hpdf.h>
#include <hpdf_font.h>
#include <hpdf_fontdef.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "core/oversight/rapports/texte_pdf.hpp"
#include "core/store/refus.hpp"

namespace kemora {

namespace {

// An A4 page on its side, in points, with y counted up from the bottom edge as PDF does. The
// usable width is 841.89 - 68 = 773.89.
constexpr double largeurPage = 841.89, hauteurPage = 595.28, marge = 34, utile = largeurPage - 2 * marge;
constexpr double hautTableau = 100;   // the writing position of a fresh page, below the top
constexpr double basLignes = 52;      // rows and bands stay above this height
constexpr double basResume = 66;      // summary boxes stay above this height

struct Couleur {
  double r, v, b;
};
constexpr Couleur vert{0.03, 0.45, 0.26}, fonce{0.07, 0.15, 0.11}, gris{0.38, 0.46, 0.41}, pale{0.93, 0.97, 0.94},
    filet{0.83, 0.89, 0.85}, blanc{1, 1, 1};

struct Erreur {
  HPDF_STATUS code = 0, detail = 0;
};
// Called from inside the C library, so it records and does not throw. Only the first error is
// kept, as later ones are often mere consequences of it.
void surErreur(HPDF_STATUS code, HPDF_STATUS detail, void* donnees) {
  auto* e = static_cast<Erreur*>(donnees);
  if (e->code == 0) *e = {code, detail};
}

struct Police {
  HPDF_Font police = nullptr;
  GlyphesPolice glyphes;
  bool unicode = false;  // takes UTF-8; the standard fonts take WinAnsi bytes
};

// The lines of one row or band: each cell's lines, and the height they need.
struct Bloc {
  std::vector<std::vector<std::string>> cellules;
  double hauteur = 0;
  bool coupee = false;  // taller than a page: its last line says the rest is not printed
};

constexpr std::string_view mentionCoupee = "Ligne coupée : trop haute pour une page, la suite n’est pas imprimée.";

class Document {
 public:
  explicit Document(const EntreePdf& e) : e_(e) {
    // The library keeps the address of erreur_, so a Document must not be moved once built.
    pdf_.reset(HPDF_New(surErreur, &erreur_));
    if (!pdf_) throw Refus("bibliothèque PDF indisponible");
    HPDF_SetCompressionMode(pdf_.get(), HPDF_COMP_ALL);
    // Both font files are needed: if either is missing, regular and bold both fall back to the
    // standard fonts, so one document never mixes the two encodings.
    if (!e.polices.normale.empty() && !e.polices.grasse.empty()) {
      // Must come before policeUnicode, which asks for the "UTF-8" encoding that this call
      // registers.
      HPDF_UseUTFEncodings(pdf_.get());
      verifier();
      normale_ = policeUnicode(e.polices.normale);
      grasse_ = policeUnicode(e.polices.grasse);
    } else {
      normale_ = police("Helvetica");
      grasse_ = police("Helvetica-Bold");
    }
    // At least 1, so a report without columns does not divide by zero below.
    const std::size_t n = std::max<std::size_t>(1, e.colonnes.size());
    taille_ = e.colonnes.size() >= 8 ? 8 : 9;
    interligne_ = taille_ + 3;
    // Columns are equal, with 3 points between them: nine columns give (773.89 - 24) / 9 = 83.3
    // points each.
    largeurColonne_ = (utile - 3.0 * static_cast<double>(n - 1)) / static_cast<double>(n);
  }

  std::string construire() {
    metadonnees();
    nouvellePage();
    for (const std::string& ligne : e_.resume) boiteResume(ligne);

    // The band is measured before any row, since its height sets capacite_, which ligneBornee
    // needs. A band of 27 leaves 595.28 - 100 - 27 - 52 = 416.28 points for a row.
    bande_ = bloc(e_.colonnes, grasse_, 27);
    // What a fresh page holds under its band: a taller row is cut to this.
    capacite_ = hauteurPage - hautTableau - bande_.hauteur - basLignes;

    // A null or empty list of rows is replaced by this single one, so lignes.front() below is
    // valid and the page says that there is no data.
    static const std::vector<LigneRapport> aucune{{Cellule::de(std::string("Aucune donnée enregistrée"))}};
    const std::vector<LigneRapport>& lignes = e_.lignes && !e_.lignes->empty() ? *e_.lignes : aucune;

    y_ -= 8;
    Bloc premiere = ligneBornee(lignes.front());
    // The first band and its first row find room like any row, or go to the next page together.
    if (y_ - bande_.hauteur - premiere.hauteur < basLignes) nouvellePage();
    dessinerBande();
    for (std::size_t i = 0; i < lignes.size(); ++i) {
      Bloc b = i == 0 ? std::move(premiere) : ligneBornee(lignes[i]);
      if (y_ - b.hauteur < basLignes) {
        nouvellePage();
        dessinerBande();
      }
      // The shade follows the row's index in the report, not its place on the page, so the
      // alternation carries on across a page break.
      dessinerLigne(b, i % 2 == 1);
    }
    // Footers come last because "1 / 5" needs the final number of pages.
    piedsDePage();
    return serialiser();
  }

 private:
  Police police(const char* nom) {
    Police p;
    p.police = HPDF_GetFont(pdf_.get(), nom, "WinAnsiEncoding");
    verifier();
    std::array<double, 256> largeurs{};
    // Each byte is measured alone, which gives glyphesWinAnsi the width table that wrapping relies
    // on.
    for (int c = 0; c < 256; ++c) {
      const HPDF_BYTE octet = static_cast<HPDF_BYTE>(c);
      largeurs[static_cast<std::size_t>(c)] = HPDF_Font_TextWidth(p.police, &octet, 1).width;
    }
    p.glyphes = glyphesWinAnsi(largeurs);
    return p;
  }

  // A TrueType file embedded with the glyphs the document uses; a character outside the basic
  // plane or without a glyph in the font is not drawn.
  Police policeUnicode(const std::string& fichier) {
    Police p;
    p.unicode = true;
    const char* nom = HPDF_LoadTTFontFromFile(pdf_.get(), fichier.c_str(), HPDF_TRUE);
    verifier();
    p.police = HPDF_GetFont(pdf_.get(), nom, "UTF-8");
    verifier();
    // Each character looked up in the font once: a report asks for the same few thousand times.
    struct Glyphe {
      bool dessine = false;
      double largeur = 0;
    };
    // Shared because the two functions stored below both use this cache, and both live on after
    // this method returns.
    auto connus = std::make_shared<std::unordered_map<char32_t, Glyphe>>();
    auto glyphe = [connus, police = p.police](char32_t c) -> const Glyphe& {
      auto [it, nouveau] = connus->try_emplace(c);
      // A character above 0xFFFF keeps the default entry, not drawn and of zero width; the casts
      // below would otherwise cut it down to an unrelated character.
      if (nouveau && c <= 0xFFFF) {
        const HPDF_FontDef definition = static_cast<HPDF_FontAttr>(police->attr)->fontdef;
        // Glyph 0 is the font's "missing" glyph, so it counts as not drawn.
        it->second.dessine = HPDF_TTFontDef_GetGlyphid(definition, static_cast<HPDF_UINT16>(c)) != 0;
        it->second.largeur = HPDF_Font_GetUnicodeWidth(police, static_cast<HPDF_UNICODE>(c));
      }
      return it->second;
    };
    p.glyphes.dessine = [glyphe](char32_t c) { return glyphe(c).dessine; };
    p.glyphes.largeur = [glyphe](char32_t c) { return glyphe(c).largeur; };
    return p;
  }

  // The error is never cleared: after a first failure every later call throws again, and the
  // document cannot be resumed.
  void verifier() const {
    if (erreur_.code == 0) return;
    char texte[96];
    std::snprintf(texte, sizeof texte, "erreur de la bibliothèque PDF 0x%04X (détail %u)",
                  static_cast<unsigned>(erreur_.code), static_cast<unsigned>(erreur_.detail));
    throw Refus(texte);
  }

  void metadonnees() {
    // The information dictionary holds WinAnsi (PDFDocEncoding) texts.
    const GlyphesPolice latin = glyphesWinAnsi({});
    HPDF_SetInfoAttr(pdf_.get(), HPDF_INFO_TITLE, enWinAnsi(nettoyerTextePdf(e_.titre, latin)).c_str());
    HPDF_SetInfoAttr(pdf_.get(), HPDF_INFO_AUTHOR, "KEMORA Dizururadozu Duz");
    HPDF_SetInfoAttr(pdf_.get(), HPDF_INFO_SUBJECT,
                     enWinAnsi(nettoyerTextePdf("Rapport de pisciculture généré hors connexion", latin)).c_str());
    HPDF_SetInfoAttr(pdf_.get(), HPDF_INFO_CREATOR, "KEMORA Dizururadozu Duz v1.0.4");
    verifier();
  }

  // Expects a line already cleaned for this font, and takes y as the baseline. Errors are not
  // checked here but at the next verifier.
  void texte(const Police& p, double taille, Couleur c, double x, double y, const std::string& t) {
    HPDF_Page_BeginText(page_);
    HPDF_Page_SetFontAndSize(page_, p.police, static_cast<HPDF_REAL>(taille));
    HPDF_Page_SetRGBFill(page_, c.r, c.v, c.b);
    HPDF_Page_TextOut(page_, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y), encoder(p, t).c_str());
    HPDF_Page_EndText(page_);
  }

  // A cleaned line as the font takes it.
  static std::string encoder(const Police& p, const std::string& ligne) { return p.unicode ? ligne : enWinAnsi(ligne); }

  void rectangle(Couleur c, double x, double y, double l, double h) {
    HPDF_Page_SetRGBFill(page_, c.r, c.v, c.b);
    HPDF_Page_Rectangle(page_, static_cast<HPDF_REAL>(x), static_cast<HPDF_REAL>(y), static_cast<HPDF_REAL>(l),
                        static_cast<HPDF_REAL>(h));
    HPDF_Page_Fill(page_);
  }

  void trait(double epaisseur, double x1, double x2, double y) {
    HPDF_Page_SetRGBStroke(page_, filet.r, filet.v, filet.b);
    HPDF_Page_SetLineWidth(page_, static_cast<HPDF_REAL>(epaisseur));
    HPDF_Page_MoveTo(page_, static_cast<HPDF_REAL>(x1), static_cast<HPDF_REAL>(y));
    HPDF_Page_LineTo(page_, static_cast<HPDF_REAL>(x2), static_cast<HPDF_REAL>(y));
    HPDF_Page_Stroke(page_);
  }

  void nouvellePage() {
    page_ = HPDF_AddPage(pdf_.get());
    // Checked at once, before the new page is used by the calls below.
    verifier();
    HPDF_Page_SetWidth(page_, static_cast<HPDF_REAL>(largeurPage));
    HPDF_Page_SetHeight(page_, static_cast<HPDF_REAL>(hauteurPage));
    pages_.push_back(page_);
    const double haut = hauteurPage;
    rectangle(vert, marge, haut - 79, utile, 3);
    texte(grasse_, 20, vert, marge, haut - 44, "KEMORA");
    texte(grasse_, 8, gris, marge, haut - 60, "DIZURURADOZU DUZ");
    const auto titre = couperTexte(nettoyerTextePdf(e_.titre, grasse_.glyphes), grasse_.glyphes, 16, utile - 145);
    // The title keeps two lines at most and the subtitle one; further lines are dropped, so the
    // header stays within the 100 points above the table.
    for (std::size_t i = 0; i < std::min<std::size_t>(2, titre.size()); ++i)
      texte(grasse_, 16, fonce, marge + 137, haut - (i == 0 ? 38 : 56), titre[i]);
    const auto sousTitre =
        couperTexte(nettoyerTextePdf(e_.sousTitre, normale_.glyphes), normale_.glyphes, 9, utile - 145);
    texte(normale_, 9, gris, marge + 137, haut - 69, sousTitre.front());
    y_ = haut - hautTableau;
  }

  void boiteResume(const std::string& ligne) {
    auto lignes = couperTexte(nettoyerTextePdf(ligne, grasse_.glyphes), grasse_.glyphes, 9, utile - 18);
    // A box never taller than a fresh page can hold.
    const auto maximum = static_cast<std::size_t>((hauteurPage - hautTableau - basResume - 8) / 12);
    // The limit is (595.28 - 100 - 66 - 8) / 12, that is 35 lines. Such a box is 35 * 12 + 8 = 428
    // points high and fits in the 429.28 of a fresh page.
    if (lignes.size() > maximum) {
      lignes.resize(maximum);
      lignes.back() = nettoyerTextePdf("…", grasse_.glyphes);
    }
    const double h = static_cast<double>(lignes.size()) * 12 + 8;
    if (y_ - h < basResume) nouvellePage();
    rectangle(pale, marge, y_ - h, utile, h);
    for (std::size_t i = 0; i < lignes.size(); ++i)
      texte(grasse_, 9, fonce, marge + 9, y_ - 13 - 12 * static_cast<double>(i), lignes[i]);
    y_ -= h + 5;
  }

  template <class Textes>
  Bloc bloc(const Textes& cellules, const Police& p, double minimum) {
    Bloc b;
    std::size_t plus = 0;
    for (const auto& c : cellules) {
      // Wrapped 10 points narrower than the column, which leaves 5 points of padding on each side.
      b.cellules.push_back(couperTexte(nettoyerTextePdf(c, p.glyphes), p.glyphes, taille_, largeurColonne_ - 10));
      plus = std::max(plus, b.cellules.back().size());
    }
    // The tallest cell sets the height: with 12-point lines, one line needs 24 and is raised to
    // the minimum, while three need 48.
    b.hauteur = std::max(minimum, static_cast<double>(plus) * interligne_ + 12);
    return b;
  }

  // A row, cut with an ellipsis line and a line saying so when it is taller than a fresh page holds.
  Bloc ligneBornee(const LigneRapport& ligne) {
    std::vector<std::string> textes;
    textes.reserve(e_.colonnes.size());
    // A short row is filled with empty cells and extra cells are dropped. With no columns at all,
    // the first cell is still kept, so the "no data" text can show.
    for (std::size_t i = 0; i < e_.colonnes.size(); ++i) textes.push_back(i < ligne.size() ? texteCellule(ligne[i]) : "");
    if (e_.colonnes.empty() && !ligne.empty()) textes.push_back(texteCellule(ligne.front()));
    Bloc b = bloc(textes, normale_, 25);
    if (b.hauteur <= capacite_) return b;
    // One line is set aside for the notice of the cut. With 416.28 points and 12-point lines,
    // floor(404.28 / 12) - 1 = 32 lines are kept, and the row is 33 * 12 + 12 = 408 high, which
    // fits.
    const auto lignesMax = static_cast<std::size_t>(std::max(1.0, std::floor((capacite_ - 12) / interligne_) - 1));
    for (auto& c : b.cellules)
      if (c.size() > lignesMax) {
        c.resize(lignesMax);
        c.back() = nettoyerTextePdf("…", normale_.glyphes);
      }
    b.coupee = true;
    b.hauteur = std::max(25.0, static_cast<double>(lignesMax + 1) * interligne_ + 12);
    return b;
  }

  void cellules(const Bloc& b, const Police& p, Couleur c) {
    HPDF_Page_BeginText(page_);
    HPDF_Page_SetFontAndSize(page_, p.police, static_cast<HPDF_REAL>(taille_));
    HPDF_Page_SetRGBFill(page_, c.r, c.v, c.b);
    for (std::size_t i = 0; i < b.cellules.size(); ++i) {
      const double x = marge + static_cast<double>(i) * (largeurColonne_ + 3) + 5;
      for (std::size_t k = 0; k < b.cellules[i].size(); ++k) {
        if (b.cellules[i][k].empty()) continue;
        HPDF_Page_TextOut(page_, static_cast<HPDF_REAL>(x),
                          static_cast<HPDF_REAL>(y_ - 12 - static_cast<double>(k) * interligne_),
                          encoder(p, b.cellules[i][k]).c_str());
      }
    }
    HPDF_Page_EndText(page_);
  }

  void dessinerBande() {
    rectangle(vert, marge, y_ - bande_.hauteur, utile, bande_.hauteur);
    cellules(bande_, grasse_, blanc);
    y_ -= bande_.hauteur;
  }

  void dessinerLigne(const Bloc& b, bool impaire) {
    // Background first, then the rule, then the text: the fill would cover whatever was drawn
    // before it.
    rectangle(impaire ? pale : blanc, marge, y_ - b.hauteur, utile, b.hauteur);
    trait(0.5, marge, marge + utile, y_ - b.hauteur);
    cellules(b, normale_, fonce);
    if (b.coupee) {
      const std::string mention = couperTexte(nettoyerTextePdf(mentionCoupee, normale_.glyphes), normale_.glyphes, taille_,
                                              utile - 10).front();
      texte(normale_, taille_, gris, marge + 5, y_ - b.hauteur + interligne_, mention);
    }
    // Lowered only at the end, because everything above is placed from the top of the row.
    y_ -= b.hauteur;
    verifier();
  }

  void piedsDePage() {
    const std::string mention = "KEMORA Dizururadozu Duz v1.0.4 - Rapport hors connexion - " + e_.moment;
    const std::string total = std::to_string(pages_.size());
    for (std::size_t i = 0; i < pages_.size(); ++i) {
      // texte and trait draw on page_, so it is pointed at each finished page in turn; the table
      // must be complete by then.
      page_ = pages_[i];
      trait(0.7, marge, largeurPage - marge, 38);
      texte(normale_, 8, gris, marge, 23, mention);
      texte(normale_, 8, gris, largeurPage - marge - 30, 23, std::to_string(i + 1) + " / " + total);
    }
    verifier();
  }

  std::string serialiser() {
    HPDF_SaveToStream(pdf_.get());
    verifier();
    std::string octets(HPDF_GetStreamSize(pdf_.get()), '\0');
    // Holds the room available before the read and the number of bytes read after it, which sets
    // the final size.
    HPDF_UINT32 lu = static_cast<HPDF_UINT32>(octets.size());
    HPDF_ResetStream(pdf_.get());
    const HPDF_STATUS s = HPDF_ReadFromStream(pdf_.get(), reinterpret_cast<HPDF_BYTE*>(octets.data()), &lu);
    // Reaching the end of the stream is the normal way for this read to finish, not a failure.
    if (s != HPDF_OK && s != HPDF_STREAM_EOF) verifier();
    octets.resize(lu);
    return octets;
  }

  const EntreePdf& e_;
  // Declared before pdf_, so it is destroyed after it: the library can still report an error here
  // while HPDF_Free runs.
  Erreur erreur_;
  // Freed however the building ends, a failure included.
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, decltype(&HPDF_Free)> pdf_{nullptr, HPDF_Free};
  Police normale_, grasse_;
  double taille_ = 9, interligne_ = 12, largeurColonne_ = utile;
  // The handles belong to pdf_ and are kept only for the footers.
  std::vector<HPDF_Page> pages_;
  HPDF_Page page_ = nullptr;
  double y_ = 0;
  Bloc bande_;
  double capacite_ = 0;
};

}  // namespace

// The input is held by reference and must last for the whole call. A library failure leaves as a
// Refus, without a partial document.
std::string genererRapportPdf(const EntreePdf& entree) {
  Document d(entree);
  return d.construire();
}

}  // namespace kemora
