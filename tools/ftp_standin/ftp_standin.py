#!/usr/bin/python3
"""Stands in for the controller board's FTP service on 127.0.0.1.

The board's FTP root is "/" and its data root "/korval", so the editor uploads shows into
"/korval/autofire/". This server serves ROOT as "/"; with --korval DIR the FTP folder "/korval"
is DIR instead (a data root elsewhere, for example Tessaron2's sample root).

    ftp_standin.py ROOT [--port N] [--user NAME] [--password-file FILE] [--login-folder /PATH]
                        [--throttle BYTES_PER_S] [--korval DIR]

--port 0 (the default) takes a free port. The server prints "port N" on one line when it listens
and logs every command on standard error, the password masked. The password is read from the first
line of FILE (default "vorp" without the option), so that it never appears on a command line.
--login-folder is the folder a client is in after logging in (the board's is the user's home);
--throttle slows uploads down to that many bytes a second.
"""

import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

KORVAL = "/korval"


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

    Handler.authorizer = authorizer
    if args.korval:
        MountedFS.korval_dir = os.path.realpath(args.korval)
    Handler.abstracted_fs = MountedFS
    if args.throttle > 0:
        ThrottledDTPHandler.read_limit = args.throttle
        Handler.dtp_handler = ThrottledDTPHandler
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
