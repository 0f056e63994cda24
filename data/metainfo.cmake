# Writes the AppStream description ZD_OUT from the template ZD_IN.
#
# Software centres take screenshots only by web address (http or https).
# With ZD_SCREENSHOT_BASE_URL set to the address where the folder
# docs/obrazki is published, the description lists the user guide's
# screenshots of the program; left empty (the default: the program has no
# web address of its own) it lists none. ZD_PICTURES is the folder holding
# the pictures, so that a listed screenshot that does not exist is an error.
#
# Included by data/CMakeLists.txt, and runnable as a script:
#   cmake -DZD_IN=... -DZD_OUT=... -DZD_PICTURES=... -DZD_SCREENSHOT_BASE_URL=https://... -P metainfo.cmake

# The version, date and notes of the release.
include(${CMAKE_CURRENT_LIST_DIR}/../release.cmake)

foreach(var ZD_IN ZD_OUT ZD_PICTURES)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "metainfo.cmake: ${var} is not set")
    endif()
endforeach()

# The screenshots: picture, English caption, Polish caption. The first is
# the default one.
set(ZD_SCREENSHOTS
    "cwiczenie.png|A picture and the scattered words of its sentence|Obrazek i rozsypane wyrazy zdania"
    "przeciaganie.png|The child drags a word into the strip|Dziecko przeciąga wyraz do paska"
    "rozwiazane.png|The sentence arranged in the right order|Zdanie ułożone we właściwej kolejności"
    "ustawienia.png|The settings for parents and teachers|Ustawienia dla rodziców i nauczycieli"
    "kto_cwiczy.png|Each child starts by tapping their own picture|Każde dziecko zaczyna od stuknięcia w swój obrazek"
    "postepy.png|A child's progress for parents and teachers|Postępy dziecka dla rodziców i nauczycieli")

set(ZD_SCREENSHOTS_XML "")
if(NOT "${ZD_SCREENSHOT_BASE_URL}" STREQUAL "")
    if(NOT ZD_SCREENSHOT_BASE_URL MATCHES "^https?://[^/]")
        message(FATAL_ERROR "ZD_SCREENSHOT_BASE_URL must be an http or https address, not \"${ZD_SCREENSHOT_BASE_URL}\"")
    endif()
    string(REGEX REPLACE "/+$" "" base "${ZD_SCREENSHOT_BASE_URL}")
    string(APPEND ZD_SCREENSHOTS_XML "  <screenshots>\n")
    set(type " type=\"default\"")
    foreach(entry IN LISTS ZD_SCREENSHOTS)
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 picture)
        list(GET entry 1 caption_en)
        list(GET entry 2 caption_pl)
        if(NOT EXISTS "${ZD_PICTURES}/${picture}")
            message(FATAL_ERROR "metainfo.cmake: the screenshot ${ZD_PICTURES}/${picture} does not exist (tools/screenshots.sh makes it)")
        endif()
        string(APPEND ZD_SCREENSHOTS_XML
            "    <screenshot${type}>\n"
            "      <caption>${caption_en}</caption>\n"
            "      <caption xml:lang=\"pl\">${caption_pl}</caption>\n"
            "      <image>${base}/${picture}</image>\n"
            "    </screenshot>\n")
        set(type "")
    endforeach()
    string(APPEND ZD_SCREENSHOTS_XML "  </screenshots>\n")
endif()

# The release, with its notes.
set(ZD_RELEASES_XML "    <release version=\"${ZD_VERSION}\" date=\"${ZD_RELEASE_DATE}\">\n"
                    "      <description>\n        <ul>\n")
foreach(note IN LISTS ZD_RELEASE_NOTES)
    string(REPLACE "&" "&amp;" note "${note}")
    string(REPLACE "<" "&lt;" note "${note}")
    string(APPEND ZD_RELEASES_XML "          <li>${note}</li>\n")
endforeach()
string(APPEND ZD_RELEASES_XML "        </ul>\n      </description>\n    </release>\n")
string(REPLACE ";" "" ZD_RELEASES_XML "${ZD_RELEASES_XML}")

configure_file("${ZD_IN}" "${ZD_OUT}" @ONLY)
