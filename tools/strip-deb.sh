#!/bin/sh
# Strips a program as Debian's dh_strip does: the symbols, the debugging
# information and the .comment and .note sections go. tools/deb.sh gives it
# to the package build as CMAKE_STRIP, which CPack runs on each program.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
