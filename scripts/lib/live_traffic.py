#!/usr/bin/env python3
"""Traffic for a picture of the running program: an echo server on 127.0.0.1 and a few
clients that talk to it through the relay, one of which leaves early.

Prints "<server port> <relay port>" (both free ports on 127.0.0.1) on its first line;
the relay is to listen on the second and connect to the first. Runs until killed."""
import os
import socket
import sys
import threading
import time


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def echo(connection):
    with connection:
        while data := connection.recv(65536):
            connection.sendall(data)


def serve(listener):
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=echo, args=(connection,), daemon=True).start()


def drain(connection):
    try:
        while connection.recv(65536):
            pass
    except OSError:
        pass


def client(relay_port, size, period, lifetime):
    while True:  # until the relay listens
        try:
            connection = socket.create_connection(("127.0.0.1", relay_port))
            break
        except OSError:
            time.sleep(0.2)
    threading.Thread(target=drain, args=(connection,), daemon=True).start()
    started = time.monotonic()
    while lifetime is None or time.monotonic() - started < lifetime:
        connection.sendall(os.urandom(size))
        time.sleep(period)
    # Shut down first: a plain close would wait for the reading thread's receive.
    connection.shutdown(socket.SHUT_RDWR)
    connection.close()


def main():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    relay_port = free_port()
    print(listener.getsockname()[1], relay_port, flush=True)
    threading.Thread(target=serve, args=(listener,), daemon=True).start()
    # (bytes per send, seconds between sends, seconds until the client leaves)
    for size, period, lifetime in [(4096, 0.05, None), (1500, 0.2, None),
                                   (60000, 0.5, None), (800, 0.1, 3)]:
        threading.Thread(target=client, args=(relay_port, size, period, lifetime),
                         daemon=True).start()
        time.sleep(0.3)
    while True:
        time.sleep(60)


if __name__ == "__main__":
    sys.exit(main())
