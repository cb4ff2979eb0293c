#!/usr/bin/env python3
"""A stand-in update server on 127.0.0.1 for the program's tests.

Answers every GET with a fixed body and records each request's line and
User-Agent, one tab-separated line per request, in --log. Writes the port it
listens on to --port-file. Ends by itself after --max-seconds or
--max-requests, whichever comes first.
"""
import argparse
import http.server
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--body", default="1")
    parser.add_argument("--max-seconds", type=float, default=120)
    parser.add_argument("--max-requests", type=int, default=20)
    args = parser.parse_args()

    body = args.body.encode("ascii")
    served = []

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            with open(args.log, "a", encoding="utf-8") as log:
                log.write(f"{self.requestline}\t{self.headers.get('User-Agent', '')}\n")
            self.send_response(200)
            self.send_header("Content-Type", "text/plain")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            served.append(1)

        def log_message(self, *args):
            pass

    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    server.timeout = 0.2
    with open(args.port_file, "w", encoding="ascii") as out:
        out.write(str(server.server_address[1]))
    deadline = time.monotonic() + args.max_seconds
    while time.monotonic() < deadline and len(served) < args.max_requests:
        server.handle_request()
    server.server_close()


if __name__ == "__main__":
    main()
