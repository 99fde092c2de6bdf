// The notice box, in a band at the bottom of the page column: it never lies over the page's or a
// dialog's buttons (dialogs keep clear of it through --hauteur-notice). A click dismisses it.
import { useLayoutEffect, useRef } from 'preact/hooks';
import { texteNotice, type EtatNotice } from './notice';

export function Notice({ etat, onFermer }: { etat: EtatNotice | null; onFermer: () => void }) {
  const bande = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    const racine = document.documentElement.style;
    const el = bande.current;
    if (!el) {
      racine.removeProperty('--hauteur-notice');
      return;
    }
    const mesurer = () => racine.setProperty('--hauteur-notice', `${el.offsetHeight}px`);
    mesurer();
    const observateur = new ResizeObserver(mesurer);
    observateur.observe(el);
    return () => {
      observateur.disconnect();
      racine.removeProperty('--hauteur-notice');
    };
  }, [etat !== null]);
  if (!etat) return null;
  return (
    <div class="noticeBand" ref={bande}>
      <div
        class={etat.refus ? 'notice noticeRefus' : 'notice'}
        role={etat.refus ? 'alert' : 'status'}
        tabIndex={0}
        title="Cliquer pour fermer"
        onClick={onFermer}
        onKeyDown={(e) => (e.key === 'Enter' || e.key === ' ') && onFermer()}
      >
        {texteNotice(etat)}
      </div>
    </div>
  );
}
