#!/usr/bin/env bash
# Serves Tessaron2's sample data root build/tools/sample_root by FTP on 127.0.0.1, as the controller
# board's own FTP service would: its folder "/korval" is the data root, so the editor's uploads land
# in the show folder "autofire/" of a Tessaron2 started with scripts/run-controller.sh.
# User "root", password "vorp" (the editor's defaults). The editor uploads to port 21, which only
# root may open; another port can be given as the first argument (for tests and trials).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
served=$(mktemp -d)
trap 'rm -rf "$served"' EXIT
/usr/bin/python3 tools/ftp_standin/ftp_standin.py "$served" --korval build/tools/sample_root --port "${1:-21}"
