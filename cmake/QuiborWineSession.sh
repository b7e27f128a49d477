#!/usr/bin/env bash
# Starts or stops the Wine session that the Windows tests share.
#
# start: makes the prefix if needed, then keeps one Wine server with its
# helper processes running. The prefix is made before the persistent server
# starts: a prefix made inside such a session lacks the RpcSs service, and
# every program then stalls at start-up while COM waits for it. The output
# goes to a log file: a helper that held CTest's pipe would make CTest wait
# for it long after its test had ended. A program that crashes ends with
# Wine's report instead of waiting for someone to close Wine's crash dialog.
# stop: ends the server and every Wine process of the prefix.
# WINEPREFIX and HOME come from the environment.
set -euo pipefail

case $1 in
    start)
        mkdir -p "$HOME" "$WINEPREFIX"
        log="$(dirname "$WINEPREFIX")/session.log"
        {
            wineboot --init && wineserver --wait &&
            wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f &&
            wineserver --wait &&
            wineserver --persistent && wineboot
        } </dev/null >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
        ;;
    stop)
        wineserver --kill || true
        ;;
esac
