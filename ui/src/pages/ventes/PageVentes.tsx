// "Ventes & achats": sales with what was received, the customers and the receipts panels, and
// the sale, customer, payment and tax dialogs. The core validates every sale and takes the goods
// out in the sale's own commit; money is recorded only by confirmed receipts.
import { useState } from 'preact/hooks';
import {
  BarreFiltres,
  Bouton,
  CartesStats,
  ChargementPage,
  DeuxLignes,
  DialogueMessage,
  EnteteRegistre,
  EtatVide,
  LigneAide,
  PageRegistre,
  Panneau,
  PanneauTableau,
  RegistresIllisibles,
  SuiteLignes,
  Tableau,
  useAnnulation,
  useCadre,
  usePageRegistre,
} from '../../components';
import { useFiltresMemorises } from '../../components/registre/filtres';
import { appeler } from '../../commandes';
import { ouvrirDocumentCommercial } from '../../hote/documents';
import { DialogueEncaissement } from './DialogueEncaissement';
import { DialogueAchat, PanneauAchats } from './PanneauAchats';
import { DialogueFiscalite } from './DialogueFiscalite';
import { DialogueVente, type NatureVente } from './DialogueVente';
import { DialogueClient, PanneauClients } from './PanneauClients';
import type { ChoixDialogueVente, LigneVente, Recu, VueVentes } from '../../commandes/ventes';

const IMPRESSION_OUVERTE =
  'Document ouvert pour impression. Sur Mac : Cmd + P, puis PDF > Enregistrer au format PDF. Sur Windows : Ctrl + P, puis Enregistrer en PDF. Aucune vente, aucun lot ni aucun stock n’a été modifié.';

function texteErreur(e: unknown): string {
  return e instanceof Error ? e.message : String(e);
}

type Ouvert = { quoi: 'vente'; nature: NatureVente; choix: ChoixDialogueVente } | { quoi: 'encaissement'; vente: LigneVente } | { quoi: 'client' } | { quoi: 'fiscalite' } | { quoi: 'achat' } | null;

export function PageVentes() {
  const { afficherNotice } = useCadre();
  const { recherche, setRecherche } = useFiltresMemorises('ventes');
  const { vue, erreur, remplacer, suite, argumentsPage, recharger } = usePageRegistre<VueVentes>('ventes', { recherche });
  const [ouvert, setOuvert] = useState<Ouvert>(null);
  const [versionClients, setVersionClients] = useState(0);
  const [message, setMessage] = useState<string | null>(null);
  // Receipts beyond the first window, asked for with "Afficher plus"; forgotten when the view changes.
  const [recusSuite, setRecusSuite] = useState<{ base: VueVentes; recus: Recu[] } | null>(null);
  // A cancelled sale answers the page's rows; a cancelled receipt changes what its sale received.
  const annulation = useAnnulation<VueVentes>((v) => (v ? remplacer(v as never) : recharger()), argumentsPage);
  if (!vue) return <ChargementPage erreur={erreur} />;
  const fermer = () => setOuvert(null);
  const fait = (v: (VueVentes & { total: number }) | undefined) => {
    if (v) remplacer(v as never);
    else recharger();
    setVersionClients((n) => n + 1);
  };
  // The dialog's batches and articles are read afresh when it opens.
  const vendre = (nature: NatureVente) =>
    appeler('ventes.choix', {}).then(
      (choix) => setOuvert({ quoi: 'vente', nature, choix }),
      (e) => afficherNotice(texteErreur(e), true),
    );
  // The core builds the document from the stored records; nothing is written.
  const imprimerFacture = async (l: LigneVente) => {
    try {
      await ouvrirDocumentCommercial(await appeler('ventes.facture', { venteId: l.id }));
      setMessage(IMPRESSION_OUVERTE);
    } catch (e) {
      setMessage(`Impossible d’ouvrir le document imprimable : ${texteErreur(e)}`);
    }
  };
  const recus = recusSuite?.base === vue ? [...vue.encaissements, ...recusSuite.recus] : vue.encaissements;
  const recusSuivants = () =>
    appeler('ventes.recus', { debut: recus.length }).then(
      (f) => setRecusSuite({ base: vue, recus: [...(recusSuite?.base === vue ? recusSuite.recus : []), ...f.encaissements] }),
      (e) => afficherNotice(texteErreur(e), true),
    );
  const imprimerRecu = async (r: Recu) => {
    if (!r.venteExiste) return afficherNotice('Vente liée introuvable', true);
    try {
      await ouvrirDocumentCommercial(await appeler('ventes.recu', { encaissementId: r.id }));
    } catch (e) {
      setMessage(`Impossible d'ouvrir le reçu : ${texteErreur(e)}`);
    }
  };

  return (
    <PageRegistre>
      <EnteteRegistre
        eyebrow="GESTION COMMERCIALE"
        titre="Ventes & achats"
        explication="Ventes de poisson (frais, fumé, séché) et de poissons vivants ou d’alevins, factures, encaissements ; achats d’alevins, d’aliments et de produits de santé."
        action={{ libelle: '+ Vendre des poissons vivants', onClick: () => vendre('Poissons vivants'), desactive: !vue.creationPossible }}
      >
        <Bouton variante="secondaire" onClick={() => setOuvert({ quoi: 'fiscalite' })}>
          ⚙ Fiscalité
        </Bouton>
        <Bouton variante="secondaire" onClick={() => setOuvert({ quoi: 'client' })}>
          + Nouveau client
        </Bouton>
        <Bouton variante="secondaire" onClick={() => setOuvert({ quoi: 'achat' })}>
          + Nouvel achat
        </Bouton>
        <Bouton variante="secondaire" onClick={() => vendre('Produit')} disabled={!vue.creationPossible}>
          + Vendre un produit
        </Bouton>
      </EnteteRegistre>
      <RegistresIllisibles avertissements={vue.registresIllisibles} />
      <CartesStats cartes={vue.cartes} />
      <BarreFiltres recherche={recherche} onRecherche={setRecherche} placeholder="Rechercher par facture, client ou produit…" statut="" onStatut={() => {}} statuts={[]} />
      <PanneauTableau>
        {vue.totalRegistre === 0 ? (
          <EtatVide icone="🛒" titre="Aucune vente enregistrée" texte="Vendez un produit présent dans Stocks (poisson frais, fumé…) ou des poissons vivants d’un lot.">
            <Bouton onClick={() => vendre('Produit')}>Vendre un produit</Bouton>
          </EtatVide>
        ) : vue.lignes.length === 0 ? (
          <EtatVide icone="🛒" titre="Aucun résultat" texte="Modifiez votre recherche." />
        ) : (
          <Tableau
            legende="Ventes"
            lignes={vue.lignes}
            cle={(l) => l.id}
            barree={(l) => l.annulee}
            colonnes={[
              { titre: 'Facture', rendu: (l) => <strong>{l.code}</strong> },
              { titre: 'Date', rendu: (l) => l.date },
              { titre: 'Client', rendu: (l) => l.client },
              { titre: 'Objet', rendu: (l) => <DeuxLignes haut={l.produit} bas={l.lot} /> },
              { titre: 'Quantité', rendu: (l) => l.quantite },
              { titre: 'Montant TTC', rendu: (l) => <strong>{l.total}</strong> },
              {
                titre: 'Encaissé / Solde',
                rendu: (l) => (
                  <span class="cellLines">
                    {l.recu}
                    <small>{l.reste}</small>
                    <small>{l.etat}</small>
                  </span>
                ),
              },
            ]}
            actionsLigne={(l) => [
              { libelle: 'Imprimer facture', icone: 'imprimer', onClick: () => void imprimerFacture(l) },
              { libelle: '+ Encaisser', icone: 'encaisser', desactive: !l.encaissable, onClick: () => setOuvert({ quoi: 'encaissement', vente: l }) },
            ]}
            actions={(l) => annulation.action(l, { commande: 'ventes.annuler', titre: `Annuler la vente ${l.code}` })}
          />
        )}
        <SuiteLignes affichees={vue.lignes.length} total={vue.total} onSuite={() => void suite()} />
      </PanneauTableau>
      <PanneauAchats key={`a${versionClients}`} onAnnulation={recharger} />
      <PanneauClients key={versionClients} />
      <Panneau titre={`Reçus des encaissements confirmés (${vue.encaissementsTotal})`}>
        {recus.length === 0 ? (
          <p class="formText">Aucun paiement confirmé. Le mode de paiement déclaré sur une vente ne constitue pas une preuve d’encaissement.</p>
        ) : (
          <Tableau
            legende="Reçus des encaissements confirmés"
            lignes={recus}
            cle={(r) => r.id}
            barree={(r) => r.annulee}
            colonnes={[
              { titre: 'Reçu', rendu: (r) => <strong>{r.code}</strong> },
              { titre: 'Facture', rendu: (r) => r.venteCode },
              { titre: 'Date', rendu: (r) => r.date },
              { titre: 'Montant', rendu: (r) => r.montant },
              { titre: 'Mode', rendu: (r) => r.mode },
            ]}
            actionsLigne={(r) => [{ libelle: 'Imprimer reçu', icone: 'imprimer', onClick: () => void imprimerRecu(r) }]}
            actions={(r) => annulation.action(r, { commande: 'ventes.annulerEncaissement', titre: `Annuler l’encaissement ${r.code}` })}
          />
        )}
        <SuiteLignes affichees={recus.length} total={vue.encaissementsTotal} onSuite={() => void recusSuivants()} />
      </Panneau>
      <LigneAide>
        Une vente de produit déduit le stock une seule fois ; une vente de poissons vivants les déduit de l’effectif du lot. Les lots en délai d’attente sanitaire ne peuvent pas être vendus. Un versement confirmé crée une recette protégée dans Finances ; un achat crée une dépense protégée.
      </LigneAide>

      {ouvert?.quoi === 'vente' && <DialogueVente nature={ouvert.nature} vue={ouvert.choix} page={argumentsPage} onFermer={fermer} onFait={fait} />}
      {ouvert?.quoi === 'encaissement' && <DialogueEncaissement vente={ouvert.vente} aujourdhui={vue.aujourdhuiUtc} page={argumentsPage} onFermer={fermer} onFait={fait} />}
      {ouvert?.quoi === 'client' && (
        <DialogueClient
          onFermer={fermer}
          onFait={(notice) => {
            afficherNotice(notice);
            recharger();
            setVersionClients((n) => n + 1);
          }}
        />
      )}
      {ouvert?.quoi === 'achat' && (
        <DialogueAchat
          onFermer={fermer}
          onFait={() => {
            recharger();
            setVersionClients((n) => n + 1);
          }}
        />
      )}
      {annulation.dialogue}
      {message && <DialogueMessage eyebrow="VENTES & ACHATS" titre="Document commercial" texte={message} onFermer={() => setMessage(null)} />}
      {ouvert?.quoi === 'fiscalite' && <DialogueFiscalite onFermer={() => { fermer(); recharger(); }} />}
    </PageRegistre>
  );
}
