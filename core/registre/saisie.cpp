/*
 * Turns the fields of a submitted form into values a record can store. A lookup tries the form
 * first and the model second; the text, choice, date, time and link readers then check the type
 * through texteExact and throw RefusFormulaire naming the field. Texts and choices let a value
 * equal to the stored one through before any check, while dates, times and links have no such
 * exception. The number readers answer nothing instead of refusing. The free functions read the
 * command's arguments, where a wrong type throws Refus.
 */
#include "core/registre/saisie.hpp"

#include <algorithm>

#include "core/registre/vue_registre.hpp"
#include "core/store/dates.hpp"
#include "core/store/nombres.hpp"

namespace kemora {

namespace {
constexpr std::string_view texteAttendu = "Saisie invalide : un texte est attendu.";

std::string tropLong(std::string_view quoi, std::size_t longueur) {
  return std::string(quoi) + " : " + afficherNombre(static_cast<double>(longueur), 0) + " caractères au plus.";
}
}  // namespace

// Static because a reader built without a model keeps a reference to this object for its whole
// life.
const json::object& Saisie::sansModele() {
  static const json::object vide;
  return vide;
}

const json::value* Saisie::valeur(std::string_view champ) const {
  if (const json::value* v = formulaire_.if_contains(champ)) return v;
  return modele_.if_contains(champ);
}

// Compares JSON values, type included: the text "5" does not match a stored number 5. Without a
// stored record nothing counts as unchanged, so a creation gets every check.
bool Saisie::inchange(std::string_view champ, const json::value& v) const {
  const json::value* stockee = stocke_ ? stocke_->if_contains(champ) : nullptr;
  return stockee && *stockee == v;
}

// The answer points into the form or the model, so it must not outlive them. An absent field and
// an empty text both read as empty.
std::string_view Saisie::texteExact(std::string_view champ, std::string_view notice) const {
  const json::value* v = valeur(champ);
  if (!v) return {};
  if (!v->is_string()) throw RefusFormulaire(std::string(champ), std::string(notice));
  return v->get_string();
}

json::value Saisie::texteBorne(std::string_view champ, Espaces espaces, std::size_t longueur,
                               std::string_view notice) const {
  const json::value* v = valeur(champ);
  if (!v) return json::string();
  // Must come before the type, trim and length steps: a stored name of 240 characters sent back as
  // it was is kept whole, but once edited to 201 it is refused.
  if (inchange(champ, *v)) return *v;
  std::string_view t = texteExact(champ, texteAttendu);
  // Trimmed before counting, so outer spaces do not use up the limit.
  if (espaces == Espaces::Retires) t = sansEspaces(t);
  if (nombreDeCaracteres(t) > longueur) throw RefusFormulaire(std::string(champ), std::string(notice));
  return json::string(t);
}

json::value Saisie::texte(std::string_view champ, Espaces espaces) const {
  static const std::string notice = tropLong("Texte trop long", longueurTexteCourt);
  return texteBorne(champ, espaces, longueurTexteCourt, notice);
}

json::value Saisie::texte(std::string_view champ, Espaces espaces, std::size_t longueur) const {
  return texteBorne(champ, espaces, longueur, tropLong("Texte trop long", longueur));
}

json::value Saisie::note(std::string_view champ, Espaces espaces) const {
  static const std::string notice = tropLong("Note trop longue", longueurNote);
  return texteBorne(champ, espaces, longueurNote, notice);
}

json::value Saisie::choix(std::string_view champ, std::span<const std::string_view> liste,
                          std::string_view notice) const {
  return choix(
      champ, [liste](std::string_view t) { return std::find(liste.begin(), liste.end(), t) != liste.end(); }, notice);
}

json::value Saisie::choix(std::string_view champ, const std::function<bool(std::string_view)>& dansLaListe,
                          std::string_view notice) const {
  const json::value* v = valeur(champ);
  // A field an older record never had, and the form did not send, stays empty as it reads.
  if (!v && stocke_) return json::string();
  if (v && inchange(champ, *v)) return *v;
  const std::string_view t = texteExact(champ, notice);
  // On creation an absent field reached this point as an empty text; testing v refuses it even
  // when the list accepts an empty value.
  if (!v || !dansLaListe(t))
    throw RefusFormulaire(std::string(champ), std::string(notice));
  return json::string(t);
}

std::string Saisie::date(std::string_view champ, std::string_view notice) const {
  const std::string_view d = texteExact(champ, notice);
  if (!dateReelle(d)) throw RefusFormulaire(std::string(champ), std::string(notice));
  return std::string(d);
}

std::string Saisie::heure(std::string_view champ, std::string_view notice) const {
  const std::string_view h = texteExact(champ, notice);
  if (!heureValide(h)) throw RefusFormulaire(std::string(champ), std::string(notice));
  return std::string(h);
}

std::optional<double> Saisie::nombre(std::string_view champ) const {
  // The key's presence decides, not its content: a field sent but unreadable does not fall back to
  // the model's number.
  if (formulaire_.contains(champ)) return nombreDuChamp(formulaire_, champ);
  return nombreSouple(modele_.if_contains(champ));
}

std::optional<double> Saisie::decimal(std::string_view champ) const {
  if (formulaire_.contains(champ)) return decimalDuChamp(formulaire_, champ);
  return nombreSouple(modele_.if_contains(champ));
}

std::string Saisie::lien(std::string_view champ, const IndexParId& table, std::string_view notice,
                         Lien genre) const {
  const std::string_view id = texteExact(champ, notice);
  // An empty id is judged by the kind of link alone and never looked up. Any other id must be in
  // the table, even one the stored record already holds.
  if (id.empty() ? genre == Lien::Obligatoire : !table.contains(id))
    throw RefusFormulaire(std::string(champ), std::string(notice));
  return std::string(id);
}

std::string identifiantDeFiche(const json::object& args) {
  const json::value* id = args.if_contains("id");
  if (!id) return {};
  if (!id->is_string()) throw Refus("Identifiant de fiche invalide : rien n’a été enregistré.");
  return std::string(id->get_string());
}

// Answers a reference into args, or the shared empty object, so args must outlive its use.
const json::object& ficheDuFormulaire(const json::object& args) {
  const json::value* f = args.if_contains("fiche");
  if (!f) return Saisie::sansModele();
  if (!f->is_object()) throw Refus("Fiche invalide : rien n’a été enregistré.");
  return f->get_object();
}

// "é" is the bytes C3 A9: C3 counts, A9 is a continuation byte and does not, giving 1.
std::size_t nombreDeCaracteres(std::string_view texte) {
  // Every byte that does not continue a multi-byte sequence starts a character.
  return static_cast<std::size_t>(
      std::count_if(texte.begin(), texte.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool heureValide(std::string_view h) {
  auto chiffre = [](char c) { return c >= '0' && c <= '9'; };
  // The length is tested first, so the indexed reads stay inside the text; "7:30" has four
  // characters and stops here.
  if (h.size() != 5 || h[2] != ':' || !chiffre(h[0]) || !chiffre(h[1]) || !chiffre(h[3]) || !chiffre(h[4]))
    return false;
  return (h[0] - '0') * 10 + (h[1] - '0') <= 23 && (h[3] - '0') * 10 + (h[4] - '0') <= 59;
}

}  // namespace kemora
