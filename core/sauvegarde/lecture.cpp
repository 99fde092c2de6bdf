/*
 * Reads a backup as a stream and reports what it holds. lireSauvegarde feeds blocks from a source
 * to an event parser, whose handler keeps a stack of open containers to know what each value is
 * for. Header texts are copied into the result, while each text under `donnees` is counted,
 * escaped again into a running SHA-256 and passed to the table reader if there is one. The
 * computed digest is left beside the declared one without being compared here. lisible becomes
 * true only once the whole document has parsed.
 */
#include "core/sauvegarde/lecture.hpp"

#include <boost/json/basic_parser_impl.hpp>

#include <fstream>
#include <limits>
#include <vector>

#include "core/sauvegarde/sha256.hpp"
#include "core/store/json_texte.hpp"
#include "core/store/refus.hpp"

namespace kemora {

namespace {

// Size of a block read from the source, and the level at which the text waiting to be hashed is
// flushed.
constexpr std::size_t tailleLecture = 1 << 20;
// The small members (format, product, date, digest) are kept up to this length: enough for any
// true value, and a hostile file cannot make them grow.
constexpr std::size_t longueurChampMax = 4096;

class SourceTexte final : public SourceSauvegarde {
 public:
  explicit SourceTexte(std::shared_ptr<const std::string> texte) : texte_(std::move(texte)) {}
  std::uint64_t taille() const override { return texte_->size(); }
  std::size_t lire(char* tampon, std::size_t n) override {
    // Gives 0 once everything has been read, which lireSauvegarde takes as the end of the source.
    const std::size_t k = std::min(n, texte_->size() - lu_);
    texte_->copy(tampon, k, lu_);
    lu_ += k;
    return k;
  }

 private:
  std::shared_ptr<const std::string> texte_;
  std::size_t lu_ = 0;
};

class SourceFichier final : public SourceSauvegarde {
 public:
  explicit SourceFichier(const std::filesystem::path& chemin) : flux_(chemin, std::ios::binary) {
    std::error_code ec;
    taille_ = std::filesystem::file_size(chemin, ec);
    if (!flux_ || ec) throw Refus("Lecture du fichier de sauvegarde impossible.");
  }
  std::uint64_t taille() const override { return taille_; }
  std::size_t lire(char* tampon, std::size_t n) override {
    flux_.read(tampon, static_cast<std::streamsize>(n));
    // The last, short read sets the end and fail bits, which is normal; only a real input error is
    // refused, and gcount gives the bytes obtained.
    if (flux_.bad()) throw Refus("Lecture du fichier de sauvegarde impossible.");
    return static_cast<std::size_t>(flux_.gcount());
  }

 private:
  std::ifstream flux_;
  std::uint64_t taille_ = 0;
};

namespace json = boost::json;

// Follows the document's structure; keeps what the checks need and streams the tables.
class Suivi {
 public:
  static constexpr std::size_t max_object_size = json::object::max_size();
  static constexpr std::size_t max_array_size = json::array::max_size();
  static constexpr std::size_t max_key_size = std::numeric_limits<std::size_t>::max() / 2;
  // Keys and strings arrive in parts and are not assembled by the parser, so a table's text may be
  // longer than any block.
  static constexpr std::size_t max_string_size = std::numeric_limits<std::size_t>::max() / 2;
  using ec_t = boost::system::error_code;
  using sv = json::string_view;

  Suivi(LectureSauvegarde& l, LecteurTables* tables) : l_(l), tables_(tables) {}

  bool on_document_begin(ec_t&) { return true; }
  bool on_document_end(ec_t&) { return true; }
  bool on_object_begin(ec_t&) { debutValeur(Genre::Objet); return true; }
  bool on_object_end(std::size_t n, ec_t&) {
    // The closing brace completes the text that empreinteDonnees would hash; an empty `donnees` is
    // hashed as "{}". The member count comes from the parser and includes members that are not
    // texts.
    if (pile_.back().role == Role::Donnees) {
      l_.tables = n;
      hachage_ += '}';
      sha_->ajouter(hachage_);
      hachage_.clear();
      l_.empreinte = sha_->hex();
      sha_.reset();
    }
    pile_.pop_back();
    return true;
  }
  bool on_array_begin(ec_t&) { debutValeur(Genre::Tableau); return true; }
  bool on_array_end(std::size_t, ec_t&) { pile_.pop_back(); return true; }
  bool on_key_part(sv s, std::size_t, ec_t&) { cle(s); return true; }
  bool on_key(sv s, std::size_t, ec_t&) {
    cle(s);
    cleEnCours_ = false;
    return true;
  }
  bool on_string_part(sv s, std::size_t, ec_t&) { chaine(s); return true; }
  bool on_string(sv s, std::size_t, ec_t&) {
    chaine(s);
    finChaine();
    return true;
  }
  bool on_number_part(sv, ec_t&) { return true; }
  bool on_int64(std::int64_t, sv, ec_t&) { debutValeur(Genre::Autre); return true; }
  bool on_uint64(std::uint64_t, sv, ec_t&) { debutValeur(Genre::Autre); return true; }
  bool on_double(double, sv, ec_t&) { debutValeur(Genre::Autre); return true; }
  bool on_bool(bool, ec_t&) { debutValeur(Genre::Autre); return true; }
  bool on_null(ec_t&) { debutValeur(Genre::Autre); return true; }
  bool on_comment_part(sv, ec_t&) { return true; }
  bool on_comment(sv, ec_t&) { return true; }

 private:
  enum class Role { Racine, Produit, Donnees, Autre };
  enum class Genre { Objet, Tableau, Chaine, Autre };
  // An open object or array, with the last key read in it. Keys are not kept for the role Autre,
  // since nothing inside such a container is used.
  struct Cadre {
    Role role;
    std::string cle;
  };

  void cle(sv s) {
    if (pile_.empty() || pile_.back().role == Role::Autre) return;
    std::string& c = pile_.back().cle;
    // A long key comes in several parts: the first clears the previous key, the others are
    // appended until on_key ends it.
    if (!cleEnCours_) c.clear();
    cleEnCours_ = true;
    c.append(s.data(), s.size());
  }

  // When a member is repeated the last one counts: a text starts the field afresh, any other kind
  // of value empties it.
  void garder(std::optional<std::string>& champ, Genre g) {
    if (g == Genre::Chaine) {
      champ.emplace();
      champ_ = &*champ;
    } else {
      champ.reset();
    }
  }

  // A value starts: where it stands says what it is for.
  void debutValeur(Genre g) {
    const bool conteneur = g == Genre::Objet || g == Genre::Tableau;
    if (pile_.empty()) {
      if (racineVue_) return;
      racineVue_ = true;
      l_.objet = g == Genre::Objet;
      if (conteneur) pile_.push_back({l_.objet ? Role::Racine : Role::Autre, {}});
      return;
    }
    Role role = Role::Autre;
    // This reference points into pile_, so the new frame is pushed only at the end, once the
    // parent's key is no longer needed.
    const Cadre& parent = pile_.back();
    // The declared `enregistrements` matches no branch: the count in the result is made from the
    // tables themselves.
    if (parent.role == Role::Racine) {
      const std::string& c = parent.cle;
      if (c == "format") garder(l_.format, g);
      else if (c == "creeLe") garder(l_.creeLe, g);
      else if (c == "controle") garder(l_.controle, g);
      else if (c == "produit") {
        l_.produitId.reset();
        l_.produitNom.reset();
        l_.produitVersion.reset();
        if (g == Genre::Objet) role = Role::Produit;
      } else if (c == "donnees") {
        l_.donneesObjet = g == Genre::Objet;
        if (g == Genre::Objet) {
          role = Role::Donnees;
          l_.textesSeulement = true;
          l_.enregistrements = 0;
          l_.tables = 0;
          sha_ = std::make_unique<Sha256>();
          hachage_ = "{";
          premiereTable_ = true;
        }
      }
    } else if (parent.role == Role::Produit) {
      const std::string& c = parent.cle;
      if (c == "id") garder(l_.produitId, g);
      else if (c == "nom") garder(l_.produitNom, g);
      else if (c == "version") garder(l_.produitVersion, g);
    } else if (parent.role == Role::Donnees) {
      // A member that is not a text is only flagged; it enters neither the digest nor the record
      // count.
      if (g != Genre::Chaine) {
        l_.textesSeulement = false;
      } else {
        table_ = true;
        // Rebuilds the compact form that is hashed when writing, such as {"a":"x","b":"y"},
        // whatever spacing the file uses between members.
        if (!premiereTable_) hachage_ += ',';
        premiereTable_ = false;
        ecrireChaineJson(hachage_, parent.cle);
        hachage_ += ":\"";
        compteur_.emplace();
        if (tables_) tables_->debut(parent.cle);
      }
    }
    if (conteneur) pile_.push_back({role, {}});
  }

  void chaine(sv s) {
    // Only the first part of a string opens a value. Both targets are cleared first because
    // debutValeur then selects one of them, or neither for a text that is not used.
    if (!chaineEnCours_) {
      chaineEnCours_ = true;
      champ_ = nullptr;
      table_ = false;
      debutValeur(Genre::Chaine);
    }
    // Tested after the opening above, so that an empty text still counts as a present field or
    // table.
    if (s.empty()) return;
    if (champ_) {
      // The inner minimum keeps the subtraction from going below zero. With 4090 bytes held, a
      // part of 10 adds 6; later parts add nothing.
      champ_->append(s.data(), std::min(s.size(), longueurChampMax - std::min(longueurChampMax, champ_->size())));
    } else if (table_) {
      const std::string_view morceau(s.data(), s.size());
      // The parser delivers decoded text while the digest covers the escaped form, so each part is
      // escaped again.
      ecrireContenuChaineJson(hachage_, morceau);
      if (hachage_.size() >= tailleLecture) {
        sha_->ajouter(hachage_);
        hachage_.clear();
      }
      compteur_->ajouter(morceau);
      if (tables_) tables_->morceau(morceau);
    }
  }

  void finChaine() {
    if (table_) {
      hachage_ += '"';
      // The counter sees one table's text from start to end, across its parts, and its result
      // joins the total here.
      l_.enregistrements += compteur_->fin();
      compteur_.reset();
      if (tables_) tables_->fin();
    }
    chaineEnCours_ = false;
    champ_ = nullptr;
    table_ = false;
  }

  LectureSauvegarde& l_;
  LecteurTables* tables_;
  std::vector<Cadre> pile_;
  bool racineVue_ = false, cleEnCours_ = false, chaineEnCours_ = false, table_ = false, premiereTable_ = true;
  std::string* champ_ = nullptr;
  std::unique_ptr<Sha256> sha_;
  std::string hachage_;
  std::optional<CompteurElements> compteur_;
};

}  // namespace

std::unique_ptr<SourceSauvegarde> sourceTexte(std::shared_ptr<const std::string> texte) {
  return std::make_unique<SourceTexte>(std::move(texte));
}

std::unique_ptr<SourceSauvegarde> sourceFichier(const std::filesystem::path& chemin) {
  return std::make_unique<SourceFichier>(chemin);
}

LectureSauvegarde lireSauvegarde(SourceSauvegarde& source, LecteurTables* tables) {
  LectureSauvegarde l;
  json::basic_parser<Suivi> analyseur(json::parse_options{}, l, tables);
  std::vector<char> tampon(tailleLecture);
  boost::system::error_code ec;
  bool vide = true;
  for (;;) {
    const std::size_t n = source.lire(tampon.data(), tampon.size());
    if (n == 0) break;
    vide = false;
    const std::size_t lu = analyseur.write_some(true, tampon.data(), n, ec);
    // Bytes left over mean that something follows the finished document. Leaving here, as on a
    // syntax error, keeps lisible false.
    if (ec || lu < n) return l;
    // The table reader can stop the reading between blocks; the result then stays unreadable too.
    if (tables && !tables->continuer()) return l;
  }
  if (vide) return l;
  // Tells the parser that no more input will come, so a document cut off in the middle of a table
  // ends in an error here.
  analyseur.write_some(false, nullptr, 0, ec);
  l.lisible = !ec;
  return l;
}

}  // namespace kemora
