# The release: its version, date and notes, and who answers for it. This is
# the one place of the version number: project() in CMakeLists.txt, and
# through it the about window, the Debian package and its changelog, the
# AppStream metadata and the manual page all take it from here.
#
# Included by CMakeLists.txt before project(), and by data/metainfo.cmake
# when that runs as a script.
set(ZD_VERSION 1.3)
set(ZD_RELEASE_DATE 2026-12-16)
# One sentence each; no semicolons.
set(ZD_RELEASE_NOTES
    "A tapped word goes into the strip, and the keyboard places words: the exercise can be played without dragging."
    "The copy of a sound goes to a folder private to the user when TEMP is not set."
    "Qt's own texts are in Polish, and the picture list is in Polish order."
    "The exercise window fits small screens and large scale factors."
    "Light windows on dark desktops."
    "A licence file, a manual page, and a Debian package with its copyright file and changelog.")
# A role address of the project's own domain (the AppStream id
# pl.zdaniomat.Zdaniomat is that domain reversed).
set(ZD_MAINTAINER_NAME "The Zdaniomat developers")
set(ZD_MAINTAINER_EMAIL "developers@zdaniomat.pl")
