#!/usr/bin/env bash
# Runs a test program with a USB stick of its own: a small exFAT image made
# here, attached to a loop device and mounted through FUSE (exfat-fuse), as
# a stick formatted on another system is mounted on a desktop. The program
# finds the mount point in ZD_STICK. Everything is taken down at the end.
#
#   on_exfat_stick.sh PROGRAM [ARGUMENT...]
#
# Attaching a loop device needs root (CI runs as root); elsewhere the test
# is reported as skipped (exit 77), and in CI as failed.
set -euo pipefail

program=${1:?program}
shift

cannot() {
    echo "on_exfat_stick.sh: $*" >&2
    if [[ -n ${CI:-} ]]; then exit 1; fi
    exit 77
}

[[ $(id -u) -eq 0 ]] || cannot "attaching a loop device needs root"
[[ -c /dev/fuse ]] || cannot "no /dev/fuse"
for tool in mkfs.exfat mount.exfat-fuse losetup; do
    command -v "$tool" >/dev/null || cannot "$tool is missing (tools/dev.sh installs it)"
done

work=$(mktemp -d)
loop=
cleanup() {
    if mountpoint -q "$work/stick" 2>/dev/null; then
        umount "$work/stick" 2>/dev/null || umount -l "$work/stick" || true
    fi
    [[ -n $loop ]] && losetup -d "$loop" 2>/dev/null || true
    rm -rf -- "$work"
}
trap cleanup EXIT

truncate -s 64M "$work/stick.img"
mkfs.exfat -L ZDANIOMAT "$work/stick.img" >/dev/null
loop=$(losetup --show -f "$work/stick.img") || cannot "no loop device"
mkdir "$work/stick"
mount.exfat-fuse -o "uid=$(id -u),gid=$(id -g)" "$loop" "$work/stick" >/dev/null 2>&1 \
    || cannot "mounting the exFAT image failed"

status=0
ZD_STICK="$work/stick" "$program" "$@" || status=$?
exit "$status"
