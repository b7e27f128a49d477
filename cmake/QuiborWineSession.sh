#!/usr/bin/env bash
# Starts or stops the Wine session that the Windows tests share.
#
# start: makes the prefix if needed and keeps one Wine server with its helper
# processes running. Their output goes to a log file: a helper that held
# CTest's pipe would make CTest wait for it long after its test had ended.
# stop: ends the server and every Wine process of the prefix.
# WINEPREFIX and HOME come from the environment.
set -euo pipefail

case $1 in
    start)
        mkdir -p "$HOME" "$WINEPREFIX"
        log="$(dirname "$WINEPREFIX")/session.log"
        wineserver --persistent </dev/null >"$log" 2>&1
        wineboot --init </dev/null >>"$log" 2>&1 || { cat "$log" >&2; exit 1; }
        ;;
    stop)
        wineserver --kill || true
        ;;
esac
