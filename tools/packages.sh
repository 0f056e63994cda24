# Sourced by the tools' scripts: installs with apt-get those of the Debian
# packages named that are not installed yet (as root, or through sudo).
#
#   . "$here/tools/packages.sh"
#   install_missing g++ cmake ...
#   install_missing $(known_packages name-on-newer-releases-only ...)

install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Those of the packages named that this system's package lists know (one a
# line): for packages that only some releases have.
known_packages() {
    local p
    for p in "$@"; do
        apt-cache show "$p" >/dev/null 2>&1 && echo "$p"
    done
    return 0
}
