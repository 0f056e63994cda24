# Writes the desktop entry ZD_OUT from the template ZD_IN for the command
# ZD_COMMAND installed under the prefix ZD_PREFIX, in the GNU layout's
# ZD_BINDIR (relative to the prefix, or absolute).
#
# The menu starts the command by its full path, and in no folder of its own:
# the command "zdaniomat" is the launcher, which chooses the exercise's
# working folder itself (the folder it is started in when that holds
# "Zasoby", else the user's own library or the bundled one).
#
# Included at configure time (for the validator's copy) and at install time,
# where ZD_PREFIX is the prefix of that install: `cmake --install --prefix`
# and CPack's packaging prefix give an entry that points where the files
# actually go.

foreach(var ZD_IN ZD_OUT ZD_COMMAND ZD_PREFIX ZD_BINDIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "desktop_entry.cmake: ${var} is not set")
    endif()
endforeach()

if(IS_ABSOLUTE "${ZD_BINDIR}")
    set(ZD_FULL_BINDIR "${ZD_BINDIR}")
else()
    set(ZD_FULL_BINDIR "${ZD_PREFIX}/${ZD_BINDIR}")
endif()
cmake_path(NORMAL_PATH ZD_FULL_BINDIR)

# A desktop entry's Exec= quotes a path with spaces or shell characters
# (and escapes "%").
set(ZD_EXEC "${ZD_FULL_BINDIR}/${ZD_COMMAND}")
string(REPLACE "%" "%%" ZD_EXEC "${ZD_EXEC}")
if(ZD_EXEC MATCHES "[ \t\"'\\\\`$<>|&;*?#()]")
    string(REPLACE "\\" "\\\\\\\\" ZD_EXEC "${ZD_EXEC}")
    string(REPLACE "\"" "\\\\\"" ZD_EXEC "${ZD_EXEC}")
    string(REPLACE "`" "\\\\`" ZD_EXEC "${ZD_EXEC}")
    string(REPLACE "$" "\\\\$" ZD_EXEC "${ZD_EXEC}")
    set(ZD_EXEC "\"${ZD_EXEC}\"")
endif()

configure_file("${ZD_IN}" "${ZD_OUT}" @ONLY)
