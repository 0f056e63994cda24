#!/usr/bin/env bash
# Runs a test program against a PostgreSQL server of its own, made for the
# run in a scratch folder and removed afterwards, whatever the program's
# outcome.
#
#   with_postgres.sh PROGRAM [ARGUMENT...]
#
# The server (Debian's postgresql package: initdb and pg_ctl of the newest
# version installed) listens only on a Unix socket in the scratch folder.
# The program finds it through ZDANIOMAT_BAZA, and can stop and start it
# with "$ZD_TEST_PG_CTL" -D "$ZD_TEST_PGDATA" (the socket and the log are
# set in the server's own configuration); the server's other programs
# (createdb) are in "$ZD_TEST_PG_BIN". A test may stop the server's
# processes with SIGSTOP: they are continued at the end whatever happens,
# before the server is stopped. PostgreSQL refuses to run as root:
# run by root (as in CI), the server and the program both run as "nobody"
# (ZD_TEST_USER) without supplementary groups (setpriv, util-linux), the
# program copied into the scratch folder, with its home, data and temporary
# folders there.
set -euo pipefail

program=$(realpath -- "${1:?program}")
shift

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [[ -z $bin || ! -x $bin/initdb || ! -x $bin/pg_ctl ]]; then
    echo "with_postgres.sh: the PostgreSQL server is missing (apt-get install postgresql)" >&2
    exit 1
fi

scratch=$(mktemp -d)
as_user=()
if [[ $(id -u) -eq 0 ]]; then
    user=${ZD_TEST_USER:-nobody}
    group=$(id -gn -- "$user")
    if ! command -v setpriv >/dev/null 2>&1; then
        echo "with_postgres.sh: setpriv is missing (apt-get install util-linux)" >&2
        exit 1
    fi
    chown -- "$user:$group" "$scratch"
    as_user=(setpriv --reuid="$user" --regid="$group" --clear-groups --)
else
    user=$(id -un)
fi
chmod 755 -- "$scratch"
data=$scratch/data
socket=$scratch/socket
home=$scratch/home

# Every process of the server, the postmaster first.
server_processes() {
    local postmaster
    postmaster=$(head -n 1 -- "$data/postmaster.pid" 2>/dev/null) || return 0
    [[ $postmaster =~ ^[0-9]+$ ]] || return 0
    echo "$postmaster"
    ps -o pid= --ppid "$postmaster" 2>/dev/null || true
}
stop_server() {
    if [[ -f $data/postmaster.pid ]]; then
        local pid
        for pid in $(server_processes); do
            kill -CONT "$pid" 2>/dev/null || true
        done
        "${as_user[@]}" "$bin/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
}
cleanup() {
    stop_server
    rm -rf -- "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

cd -- "$scratch"
"${as_user[@]}" mkdir -m 700 -- "$socket" "$home"
install -m 755 -- "$program" "$scratch/"
"${as_user[@]}" "$bin/initdb" -D "$data" -U "$user" --auth=trust -E UTF8 --no-locale >"$scratch/initdb.log" 2>&1 || {
    cat -- "$scratch/initdb.log" >&2
    exit 1
}
"${as_user[@]}" tee -a "$data/postgresql.conf" >/dev/null <<CONF
listen_addresses = ''
unix_socket_directories = '$socket'
fsync = off
CONF
if ! "${as_user[@]}" "$bin/pg_ctl" -D "$data" -l "$scratch/server.log" -w start >/dev/null; then
    cat -- "$scratch/server.log" >&2
    exit 1
fi
"${as_user[@]}" "$bin/createdb" -h "$socket" -U "$user" zd

status=0
env -u XDG_RUNTIME_DIR HOME="$home" TMPDIR="$home" XDG_DATA_HOME="$home/data" \
    ZDANIOMAT_BAZA="postgresql:///zd?host=$socket&user=$user" \
    ZD_TEST_PG_CTL="$bin/pg_ctl" ZD_TEST_PGDATA="$data" ZD_TEST_PG_BIN="$bin" \
    "${as_user[@]}" "$scratch/$(basename -- "$program")" "$@" || status=$?
exit "$status"
