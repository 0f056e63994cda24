# Writes the desktop entry ZD_OUT from the template ZD_IN for a program
# installed under the prefix ZD_PREFIX, with the GNU layout's ZD_BINDIR and
# ZD_DATADIR (relative to the prefix, or absolute).
#
# The menu starts the program by its full path, in the installed data folder
# that holds the bundled picture library "Zasoby": the program looks for its
# library in the folder it is started in.
#
# Included at configure time (for the validator's copy) and at install time,
# where ZD_PREFIX is the prefix of that install: `cmake --install --prefix`
# and CPack's packaging prefix give an entry that points where the files
# actually go.

foreach(var ZD_IN ZD_OUT ZD_PREFIX ZD_BINDIR ZD_DATADIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "desktop_entry.cmake: ${var} is not set")
    endif()
endforeach()

foreach(dir BINDIR DATADIR)
    if(IS_ABSOLUTE "${ZD_${dir}}")
        set(ZD_FULL_${dir} "${ZD_${dir}}")
    else()
        set(ZD_FULL_${dir} "${ZD_PREFIX}/${ZD_${dir}}")
    endif()
    cmake_path(NORMAL_PATH ZD_FULL_${dir})
endforeach()

# A desktop entry's Exec= quotes a path with spaces or shell characters
# (and escapes "%"); Path= takes it as it is.
set(ZD_EXEC "${ZD_FULL_BINDIR}/zdaniomat")
string(REPLACE "%" "%%" ZD_EXEC "${ZD_EXEC}")
if(ZD_EXEC MATCHES "[ \t\"'\\\\`$<>|&;*?#()]")
    string(REPLACE "\\" "\\\\\\\\" ZD_EXEC "${ZD_EXEC}")
    string(REPLACE "\"" "\\\\\"" ZD_EXEC "${ZD_EXEC}")
    string(REPLACE "`" "\\\\`" ZD_EXEC "${ZD_EXEC}")
    string(REPLACE "$" "\\\\$" ZD_EXEC "${ZD_EXEC}")
    set(ZD_EXEC "\"${ZD_EXEC}\"")
endif()
set(ZD_DATA_DIR "${ZD_FULL_DATADIR}/zdaniomat")

configure_file("${ZD_IN}" "${ZD_OUT}" @ONLY)
