#!/usr/bin/env python3
"""Local HTTPS double of an update channel: serves the files of a folder on 127.0.0.1, each read
when asked (the test swaps them between scenarios), packages in small timed pieces so that the
window's progress can be seen. Prints its port once listening, then one line per request."""
import argparse
import http.server
import os
import ssl
import sys
import time


def main() -> int:
    p = argparse.ArgumentParser()
    p.add_argument("--dossier", required=True)
    p.add_argument("--certificat", required=True)
    p.add_argument("--cle", required=True)
    p.add_argument("--duree-paquet", type=float, default=4.0, help="seconds a package takes to send")
    args = p.parse_args()

    class Gestion(http.server.BaseHTTPRequestHandler):
        def do_GET(self) -> None:
            chemin = os.path.join(args.dossier, os.path.basename(self.path.split("?")[0]))
            try:
                with open(chemin, "rb") as f:
                    corps = f.read()
            except OSError:
                self.send_error(404)
                return
            print(f"GET {self.path} {len(corps)}", flush=True)
            self.send_response(200)
            self.send_header("Content-Length", str(len(corps)))
            self.send_header("Content-Type", "application/json" if chemin.endswith(".json") else "application/gzip")
            self.end_headers()
            if not chemin.endswith(".tar.gz"):
                self.wfile.write(corps)
                return
            morceaux = 100
            taille = max(1, len(corps) // morceaux + 1)
            for debut in range(0, len(corps), taille):
                self.wfile.write(corps[debut : debut + taille])
                self.wfile.flush()
                time.sleep(args.duree_paquet / morceaux)

        def log_message(self, *a) -> None:  # the GET lines above are enough
            pass

    serveur = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Gestion)
    contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    contexte.load_cert_chain(args.certificat, args.cle)
    serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
    print(f"PORT {serveur.server_address[1]}", flush=True)
    serveur.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
