// Page side of the bridge, injected before the interface's own script: window.kemoraHote.invoke
// sends a command with its JSON arguments and resolves to the host's {"ok","texte"} text.
(function () {
  'use strict';
  var enAttente = new Map();
  var suivant = 1;
  var canal = null;
  function pont() {
    if (!canal) {
      canal = new Promise(function (resoudre) {
        new QWebChannel(qt.webChannelTransport, function (c) {
          var p = c.objects.kemoraPont;
          p.reponse.connect(function (id, texte) {
            var fin = enAttente.get(id);
            if (fin) {
              enAttente.delete(id);
              fin(texte);
            }
          });
          resoudre(p);
        });
      });
    }
    return canal;
  }
  Object.defineProperty(window, 'kemoraHote', {
    value: Object.freeze({
      invoke: function (commande, argumentsJson) {
        return pont().then(function (p) {
          return new Promise(function (resoudre) {
            var id = suivant++;
            enAttente.set(id, resoudre);
            p.executer(id, String(commande), String(argumentsJson));
          });
        });
      },
    }),
  });
})();
