// Drives the real window through its debugging port (the window started with
// QTWEBENGINE_REMOTE_DEBUGGING=127.0.0.1:PORT): the page's DevTools connection, JavaScript run in
// the page, real mouse clicks, and waits on what the page shows. Needs node --experimental-websocket.

const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Waits until the window's page is served on the port, then connects to it.
export async function attacher(port, delaiMs = 90000) {
  const fin = Date.now() + delaiMs;
  while (Date.now() < fin) {
    try {
      const cibles = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
      const page = cibles.find((c) => c.type === 'page' && c.url.startsWith('kemora:'));
      if (page) return await Fenetre.ouvrir(page.webSocketDebuggerUrl);
    } catch {
      // not listening yet
    }
    await pause(250);
  }
  throw new Error(`aucune fenêtre sur le port de débogage ${port} après ${delaiMs} ms`);
}

export class Fenetre {
  static ouvrir(adresse) {
    return new Promise((ok, echec) => {
      const ws = new WebSocket(adresse);
      const delai = setTimeout(() => {
        ws.close();
        echec(new Error(`pas de réponse de ${adresse}`));
      }, 10000);
      ws.onopen = () => {
        clearTimeout(delai);
        ok(new Fenetre(ws));
      };
      ws.onerror = () => {
        clearTimeout(delai);
        echec(new Error(`connexion impossible à ${adresse}`));
      };
    });
  }

  constructor(ws) {
    this.ws = ws;
    this.suivant = 1;
    this.attente = new Map();
    this.fermee = false;
    ws.onmessage = (m) => {
      const r = JSON.parse(m.data);
      const a = this.attente.get(r.id);
      if (!a) return;
      this.attente.delete(r.id);
      if (r.error) a.echec(new Error(r.error.message));
      else a.ok(r.result);
    };
    ws.onclose = () => {
      this.fermee = true;
      for (const a of this.attente.values()) a.echec(new Error('la fenêtre a fermé sa connexion'));
      this.attente.clear();
    };
  }

  envoyer(method, params = {}) {
    if (this.fermee) return Promise.reject(new Error('la fenêtre a fermé sa connexion'));
    const id = this.suivant++;
    return new Promise((ok, echec) => {
      this.attente.set(id, { ok, echec });
      this.ws.send(JSON.stringify({ id, method, params }));
    });
  }

  // The value of an expression of the page (promises awaited).
  async evaluer(expression) {
    const r = await this.envoyer('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error(`${expression} : ${r.exceptionDetails.exception?.description ?? r.exceptionDetails.text}`);
    return r.result.value;
  }

  // Polls the expression until it is truthy and answers its value; a page being loaded again
  // (no context to run in) is waited for too.
  async attendre(expression, quoi, delaiMs = 30000) {
    const fin = Date.now() + delaiMs;
    let derniere;
    while (Date.now() < fin) {
      try {
        derniere = await this.evaluer(expression);
        if (derniere) return derniere;
      } catch (e) {
        if (this.fermee) throw e;
        derniere = `erreur : ${e.message}`;
      }
      await pause(100);
    }
    throw new Error(`${quoi} : toujours rien après ${delaiMs} ms (dernière valeur ${JSON.stringify(derniere)})`);
  }

  // The text of the first element matching the selector, spaces as the page shows them; '' when absent.
  texte(selecteur) {
    return this.evaluer(`document.querySelector(${JSON.stringify(selecteur)})?.textContent ?? ''`);
  }

  // A real click (the mouse moved, pressed and released over its middle) on the enabled button of
  // that exact text inside `dans`; `partie` compares the text of one part of the button instead
  // (the label of a menu entry). Waits for the button to be there.
  async cliquerBouton(dans, libelle, { partie = '', delaiMs = 30000 } = {}) {
    const centre = await this.attendre(
      `(() => {
        const texte = (b) => (${JSON.stringify(partie)} ? b.querySelector(${JSON.stringify(partie || 'x')}) : b)?.textContent.trim();
        const b = [...document.querySelectorAll(${JSON.stringify(dans + ' button')})]
          .find((e) => texte(e) === ${JSON.stringify(libelle)} && !e.disabled);
        if (!b) return null;
        b.scrollIntoView({ block: 'center' });
        const r = b.getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      })()`,
      `bouton « ${libelle} »`,
      delaiMs,
    );
    await this.envoyer('Input.dispatchMouseEvent', { type: 'mouseMoved', x: centre.x, y: centre.y });
    for (const type of ['mousePressed', 'mouseReleased'])
      await this.envoyer('Input.dispatchMouseEvent', { type, x: centre.x, y: centre.y, button: 'left', clickCount: 1 });
  }

  fermer() {
    this.ws.close();
  }
}
