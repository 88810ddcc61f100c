# ORLINT_DEV_SERVER names the front end's development server, whose page a development build's
# launcher shows in place of the embedded one, and to whose origin it then grants what the embedded
# page has. Every other build leaves it empty: it neither carries the address nor admits the origin.
set(ORLINT_DEV_SERVER "" CACHE STRING
  "The page's development server, http://127.0.0.1:PORT; for a Debug build only")

set(ORLINT_DEV_ORIGIN "")
if(NOT ORLINT_DEV_SERVER STREQUAL "")
  string(REGEX REPLACE "/$" "" origin "${ORLINT_DEV_SERVER}")
  # The web views compare origins in this form: lower case, with a port that has no leading zero
  # and is not the scheme's default, which they would drop.
  if(NOT origin MATCHES [[^http://(127\.0\.0\.1|localhost|\[::1\]):([1-9][0-9]*)$]]
     OR CMAKE_MATCH_2 GREATER 65535 OR CMAKE_MATCH_2 EQUAL 80)
    message(FATAL_ERROR "ORLINT_DEV_SERVER must be a server on this machine, in the form "
      "http://127.0.0.1:PORT (or localhost or [::1]) with a port other than 80, "
      "not \"${ORLINT_DEV_SERVER}\"")
  endif()
  # Only a Debug build takes it, as CMake spells build types in any case. A generator that builds
  # several types from one tree would give the address to each of them, the optimised ones too.
  get_property(several_types GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  string(TOLOWER "${CMAKE_BUILD_TYPE}" build_type)
  if(several_types OR NOT build_type STREQUAL "debug")
    message(FATAL_ERROR "ORLINT_DEV_SERVER is for a Debug build alone, and this is not one "
      "(build type \"${CMAKE_BUILD_TYPE}\", generator ${CMAKE_GENERATOR}): use the dev preset "
      "(cmake --preset dev), or clear the setting")
  endif()
  set(ORLINT_DEV_ORIGIN "${origin}")
endif()
