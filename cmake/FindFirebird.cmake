# Finds the Firebird client library and the OO API headers (firebird/Interface.h).
#
# Debian and most Linux systems have them on the usual paths (libfbclient2, firebird-dev).
# On Windows the Firebird kit keeps them in its own folder: point FIREBIRD_ROOT (a CMake or
# environment variable) at it, or the standard install folder is looked at. There the
# import library for MSVC is lib/fbclient_ms.lib.
#
# Sets FBCLIENT_LIBRARY, FIREBIRD_INCLUDE_DIR and Firebird_FOUND.

set(_firebird_hints ${FIREBIRD_ROOT} $ENV{FIREBIRD_ROOT} $ENV{FIREBIRD})
if(WIN32)
    list(APPEND _firebird_hints "$ENV{ProgramFiles}/Firebird/Firebird_3_0")
endif()

find_path(FIREBIRD_INCLUDE_DIR NAMES firebird/Interface.h
    HINTS ${_firebird_hints} PATH_SUFFIXES include)
find_library(FBCLIENT_LIBRARY NAMES fbclient fbclient_ms
    HINTS ${_firebird_hints} PATH_SUFFIXES lib)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Firebird REQUIRED_VARS FBCLIENT_LIBRARY FIREBIRD_INCLUDE_DIR)
mark_as_advanced(FIREBIRD_INCLUDE_DIR FBCLIENT_LIBRARY)
unset(_firebird_hints)
