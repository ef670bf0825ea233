#!/usr/bin/env python3
"""Serves the web game's folder as a plain static host would, plus the cross-origin isolation
headers its threads need (a host without them works too, through the service worker, after one
reload). For trying the game and for the browser tests; brainvale-service --play serves it for
many players.

  python3 scripts/web/serve.py [--dir build-web/site] [--bind 127.0.0.1] [--port 8080]
"""
import argparse
import functools
import http.server
import mimetypes
import sys

ISOLATION = {
    "Cross-Origin-Opener-Policy": "same-origin",
    "Cross-Origin-Embedder-Policy": "require-corp",
    "Cross-Origin-Resource-Policy": "same-origin",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        if not self.server.plain:
            for name, value in ISOLATION.items():
                self.send_header(name, value)
        # The page and its worker are looked at again each time; the rest may be kept a while.
        if self.path.split("?")[0].endswith(("/", ".html", "sw.js")):
            self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if not self.server.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--dir", default="build-web/site")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    parser.add_argument("--plain", action="store_true",
                        help="without the isolation headers, as a static host that sends none")
    args = parser.parse_args()
    mimetypes.add_type("application/wasm", ".wasm")
    server = http.server.ThreadingHTTPServer((args.bind, args.port), functools.partial(Handler, directory=args.dir))
    server.quiet = args.quiet
    server.plain = args.plain
    print(f"Serving {args.dir} at http://{args.bind}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
