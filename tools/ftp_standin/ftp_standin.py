#!/usr/bin/python3
"""Stands in for the controller board's FTP service on 127.0.0.1.

The board's FTP root is "/" and its data root "/korval", so the editor uploads shows into
"/korval/autofire/". This server serves ROOT as "/"; with --korval DIR the FTP folder "/korval"
is DIR instead (a data root elsewhere, for example Tessaron2's sample root).

    ftp_standin.py ROOT [--port N] [--user NAME] [--password-file FILE] [--login-folder /PATH]
                        [--throttle BYTES_PER_S] [--korval DIR] [--disk-free BYTES]
                        [--stall-after BYTES] [--report-received] [--keep-half]

--port 0 (the default) takes a free port. The server prints "port N" on one line when it listens
and logs every command on standard error, the password masked. The password is read from the first
line of FILE (default "vorp" without the option), so that it never appears on a command line.
--login-folder is the folder a client is in after logging in (the board's is the user's home);
--throttle slows uploads down to that many bytes a second.
--disk-free stands in for a small disk: the server stores only that many more bytes, then a write
fails as on a full disk and the upload is answered "452 No space left on device" (ProFTPD's reply).
--stall-after stands in for a server that hangs: it stops reading an upload after that many bytes,
without a reply, until the client gives up.
--keep-half stands in for a server that loses data and hides it: it keeps only the first half of
every file uploaded, yet answers SIZE (and a REST past the half) as if the file were whole.
--report-received prints "received N" on standard output whenever an upload has read more of its
bytes, N counting that upload's bytes so far: a test can act on bytes on the wire.
"""

import argparse
import errno
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

KORVAL = "/korval"


class Disk:
    """What the served disk still takes; None for no limit."""

    free = None


class Halved:
    """Whole sizes of the files the server cut to half, by path on the served disk; None when it
    keeps whole files."""

    sizes = None


class LimitedFile:
    """A file being written onto the served disk: a write past its free bytes stores what fits and
    fails with ENOSPC, as on a full disk."""

    def __init__(self, file):
        self._file = file

    def write(self, data):
        if Disk.free is not None and len(data) > Disk.free:
            self._file.write(data[:Disk.free])
            Disk.free = 0
            raise OSError(errno.ENOSPC, os.strerror(errno.ENOSPC))
        if Disk.free is not None:
            Disk.free -= len(data)
        return self._file.write(data)

    def __getattr__(self, name):
        return getattr(self._file, name)


def is_disk_full(error):
    # pyftpdlib wraps a failed write's OSError in one of its own: look through the wrapping.
    while isinstance(error, OSError):
        if error.errno == errno.ENOSPC:
            return True
        error = error.args[0] if error.args else None
    return False


def data_handler(base, stall_after, report_received):
    class StandInDTP(base):
        def recv(self, buffer_size):
            chunk = super().recv(buffer_size)
            if report_received and chunk:
                print("received %d" % (self.tot_bytes_received + len(chunk)), flush=True)
            if stall_after is not None and self.tot_bytes_received + len(chunk) >= stall_after:
                # Never polled again: what the client sends stays in the socket buffers.
                self.del_channel()
            return chunk

        def handle_error(self):
            if is_disk_full(sys.exc_info()[1]):
                self._resp = ("452 No space left on device; transfer aborted.", logging.warning)
                self.close()
            else:
                super().handle_error()

    return StandInDTP


class MountedFS(AbstractedFS):
    """The served folder as "/", with "/korval" taken from another folder when one is given."""

    korval_dir = None

    def _in_korval(self, ftppath):
        return self.korval_dir is not None and (ftppath == KORVAL or ftppath.startswith(KORVAL + "/"))

    def ftp2fs(self, ftppath):
        path = self.ftpnorm(ftppath)
        if self._in_korval(path):
            return os.path.normpath(os.path.join(self.korval_dir, path[len(KORVAL):].lstrip("/")))
        return super().ftp2fs(ftppath)

    def fs2ftp(self, fspath):
        if self.korval_dir is not None:
            real = os.path.normpath(fspath)
            if real == self.korval_dir or real.startswith(self.korval_dir + os.sep):
                return KORVAL + real[len(self.korval_dir):].replace(os.sep, "/")
        return super().fs2ftp(fspath)

    def open(self, filename, mode):
        file = super().open(filename, mode)
        return LimitedFile(file) if "w" in mode or "a" in mode or "+" in mode else file

    def getsize(self, path):
        if Halved.sizes is not None and os.path.realpath(path) in Halved.sizes:
            return Halved.sizes[os.path.realpath(path)]
        return super().getsize(path)

    def rename(self, src, dst):
        super().rename(src, dst)
        if Halved.sizes is not None and os.path.realpath(src) in Halved.sizes:
            Halved.sizes[os.path.realpath(dst)] = Halved.sizes.pop(os.path.realpath(src))

    def validpath(self, path):
        if self.korval_dir is not None:
            real = self.realpath(path)
            if real == self.korval_dir or real.startswith(self.korval_dir + os.sep):
                return True
        return super().validpath(path)


def main():
    parser = argparse.ArgumentParser(description="FTP stand-in for the controller board")
    parser.add_argument("root")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--user", default="root")
    parser.add_argument("--password-file")
    parser.add_argument("--login-folder", default="/")
    parser.add_argument("--throttle", type=int, default=0)
    parser.add_argument("--korval")
    parser.add_argument("--disk-free", type=int)
    parser.add_argument("--stall-after", type=int)
    parser.add_argument("--report-received", action="store_true")
    parser.add_argument("--keep-half", action="store_true")
    args = parser.parse_args()

    password = "vorp"
    if args.password_file:
        with open(args.password_file, encoding="utf-8") as f:
            password = f.readline().rstrip("\r\n")

    logging.basicConfig(stream=sys.stderr, level=logging.INFO, format="ftp_standin: %(message)s")

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, password, os.path.realpath(args.root), perm="elradfmwMT")

    class Handler(FTPHandler):
        def on_login(self, username):
            self.fs.cwd = args.login_folder

        def on_file_received(self, file):
            if Halved.sizes is not None:
                whole = os.path.getsize(file)
                os.truncate(file, whole // 2)
                Halved.sizes[os.path.realpath(file)] = whole

    Handler.authorizer = authorizer
    if args.korval:
        MountedFS.korval_dir = os.path.realpath(args.korval)
    Handler.abstracted_fs = MountedFS
    Disk.free = args.disk_free
    Halved.sizes = {} if args.keep_half else None
    dtp_base = DTPHandler
    if args.throttle > 0:
        ThrottledDTPHandler.read_limit = args.throttle
        dtp_base = ThrottledDTPHandler
    Handler.dtp_handler = data_handler(dtp_base, args.stall_after, args.report_received)
    Handler.passive_ports = None

    server = FTPServer(("127.0.0.1", args.port), Handler)
    print("port %d" % server.socket.getsockname()[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.close_all()


if __name__ == "__main__":
    main()
