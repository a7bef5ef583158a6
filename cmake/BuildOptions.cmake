# The about box's build-time settings, shared by the Qt and the Windows program. Each
# front end writes them into its own generated header:
#   configure_file(${PROJECT_SOURCE_DIR}/cmake/build_options.h.in DIR/build_options.h @ONLY)
set(DRILL_AUTHOR_CONTACT "10000" CACHE STRING
    "Contact number shown in the about box's title (decimal digits)")
set(DRILL_WORKS_URL "https://example.org/drillsheets/" CACHE STRING
    "Address of the page the about box opens on Yes")
if(NOT DRILL_AUTHOR_CONTACT MATCHES "^[0-9]+$")
  message(FATAL_ERROR "DRILL_AUTHOR_CONTACT must be decimal digits, not '${DRILL_AUTHOR_CONTACT}'")
endif()
if(NOT DRILL_WORKS_URL MATCHES "^[A-Za-z][A-Za-z0-9+.-]*://[!-~]+$")
  message(FATAL_ERROR "DRILL_WORKS_URL must be an absolute ASCII address without spaces, not '${DRILL_WORKS_URL}'")
endif()
# Written into a generated header rather than passed as -D definitions: CMake cannot pass
# "#" or ";" (both common in addresses) through a definition.
string(REPLACE "\\" "\\\\" DRILL_WORKS_URL_LITERAL "${DRILL_WORKS_URL}")
string(REPLACE "\"" "\\\"" DRILL_WORKS_URL_LITERAL "${DRILL_WORKS_URL_LITERAL}")
