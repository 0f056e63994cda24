#!/usr/bin/env bash
# Runs a test program as an unprivileged user, with ZD_UNPRIVILEGED=1 set so
# that the program can make sure it is not root.
#
#   run_unprivileged.sh PROGRAM [ARGUMENT...]
#
# Root reads every file and lists every folder whatever their permissions, so
# a picture that cannot be read or a folder that cannot be listed shows a
# normal user's outcome only to a normal user. Run by another user, the
# program runs as it is. Run by root (as in CI), it is copied into a scratch
# folder that user "nobody" can reach and run there as nobody:nogroup
# without supplementary groups (setpriv, util-linux), with its home and
# temporary folder in the scratch folder and no session runtime folder. The
# user can be changed with ZD_TEST_USER.
set -euo pipefail

program=${1:?program}
shift
export ZD_UNPRIVILEGED=1

if [[ $(id -u) -ne 0 ]]; then
    exec "$program" "$@"
fi

user=${ZD_TEST_USER:-nobody}
group=$(id -gn -- "$user")
if ! command -v setpriv >/dev/null 2>&1; then
    echo "run_unprivileged.sh: setpriv is missing (apt-get install util-linux)" >&2
    exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
chmod 755 -- "$scratch"
install -m 755 -- "$program" "$scratch/"
mkdir -m 700 -- "$scratch/home"
chown -- "$user:$group" "$scratch/home"

cd -- "$scratch/home"
status=0
env -u XDG_RUNTIME_DIR HOME="$scratch/home" TMPDIR="$scratch/home" \
    setpriv --reuid="$user" --regid="$group" --clear-groups -- \
    "$scratch/$(basename -- "$program")" "$@" || status=$?
exit "$status"
