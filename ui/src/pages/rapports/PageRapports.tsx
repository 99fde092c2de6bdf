// The reports page: four cards, the fourteen reports with their PDF and CSV buttons. The core
// builds every file; the result is told in a message box with the path written.
import { useState } from 'preact/hooks';
import { appeler } from '../../commandes';
import { Bouton, CartesStats, ChargementPage, Dialogue, EnteteRegistre, PageRegistre, RegistresIllisibles, useDonneesPage } from '../../components';
import { recevoirRapport } from '../../hote/rapports';

type Format = 'pdf' | 'csv';

export function PageRapports() {
  const { donnees: vue, erreur } = useDonneesPage('rapports.page', {});
  const [message, setMessage] = useState<{ titre: string; texte: string } | null>(null);
  const [enCours, setEnCours] = useState('');

  const exporter = async (nom: string, format: Format) => {
    setEnCours(`${nom}.${format}`);
    try {
      const r = await appeler(format === 'pdf' ? 'rapports.pdf' : 'rapports.csv', { rapport: nom });
      recevoirRapport(r);
      setMessage({ titre: 'Export terminé', texte: r.message });
    } catch (e) {
      setMessage({ titre: 'Export impossible', texte: (e as Error).message });
    } finally {
      setEnCours('');
    }
  };

  if (!vue) return <ChargementPage erreur={erreur} />;
  return (
    <PageRegistre>
      <EnteteRegistre
        eyebrow="RAPPORTS"
        titre="Rapports & exports"
        explication="Générez des documents simples à imprimer ou enregistrer en PDF, ou des tableaux CSV."
        action={{ libelle: 'Exporter le rapport général', onClick: () => void exporter(vue.rapports[0]!.nom, 'pdf'), desactive: enCours !== '' }}
      />
      <RegistresIllisibles avertissements={vue.registresIllisibles} />
      <CartesStats cartes={vue.cartes} />
      <div class="reportCards">
        {vue.rapports.map((r) => (
          <article class="panel reportCard" key={r.nom}>
            <span class="reportIcon" aria-hidden="true">
              {r.icone}
            </span>
            <div class="reportText">
              <strong>{r.titre}</strong>
              <p>{r.description}</p>
            </div>
            <div class="reportActions">
              <Bouton petit disabled={enCours !== ''} aria-label={`PDF ${r.titre}`} onClick={() => void exporter(r.nom, 'pdf')}>
                PDF
              </Bouton>
              <Bouton petit variante="secondaire" disabled={enCours !== ''} aria-label={`CSV ${r.titre}`} onClick={() => void exporter(r.nom, 'csv')}>
                CSV
              </Bouton>
            </div>
          </article>
        ))}
      </div>
      <p class="reportHint">
        PDF : enregistre un rapport A4 dans Téléchargements et l’ouvre (navigateur : téléchargement direct). CSV : enregistre une copie pour tableur, sans
        modifier les registres.
      </p>
      {message && (
        <Dialogue eyebrow="RAPPORTS" titre={message.titre} onFermer={() => setMessage(null)} confirmation>
          <p class="confirmText exportMessage">{message.texte}</p>
          <div class="modalActions">
            <Bouton onClick={() => setMessage(null)}>OK</Bouton>
          </div>
        </Dialogue>
      )}
    </PageRegistre>
  );
}
