// Page side of the bridge, injected before the interface's own script: window.kemoraHote.invoke
// sends a command with its JSON arguments and resolves to the host's {"ok","texte"} text; the
// events a command tells on its way (the update's download) go to its optional listener.
(function () {
  'use strict';
  var enAttente = new Map();
  var ecouteurs = new Map();
  var suivant = 1;
  var canal = null;
  function pont() {
    if (!canal) {
      canal = new Promise(function (resoudre) {
        new QWebChannel(qt.webChannelTransport, function (c) {
          var p = c.objects.kemoraPont;
          p.reponse.connect(function (id, texte) {
            var fin = enAttente.get(id);
            ecouteurs.delete(id);
            if (fin) {
              enAttente.delete(id);
              fin(texte);
            }
          });
          p.evenement.connect(function (id, texte) {
            var ecouteur = ecouteurs.get(id);
            if (ecouteur) ecouteur(texte);
          });
          resoudre(p);
        });
      });
    }
    return canal;
  }
  Object.defineProperty(window, 'kemoraHote', {
    value: Object.freeze({
      invoke: function (commande, argumentsJson, surEvenement) {
        return pont().then(function (p) {
          return new Promise(function (resoudre) {
            var id = suivant++;
            enAttente.set(id, resoudre);
            if (typeof surEvenement === 'function') ecouteurs.set(id, surEvenement);
            p.executer(id, String(commande), String(argumentsJson));
          });
        });
      },
    }),
  });
})();
