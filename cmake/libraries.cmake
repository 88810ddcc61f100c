# orlint_find_library(<name> <header> <library names>...) makes the target lib::<name>.
function(orlint_find_library name header)
  find_path(${name}_INCLUDE_DIR ${header} REQUIRED)
  find_library(${name}_LIBRARY NAMES ${ARGN} REQUIRED)
  add_library(lib::${name} UNKNOWN IMPORTED)
  set_target_properties(lib::${name} PROPERTIES
    IMPORTED_LOCATION "${${name}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${${name}_INCLUDE_DIR}")
endfunction()

if(WIN32)
  set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
  add_compile_definitions(UTF8PROC_STATIC)
endif()

find_package(Threads REQUIRED)
orlint_find_library(utf8proc utf8proc.h utf8proc)
orlint_find_library(zlib zlib.h z)
orlint_find_library(brotlicommon brotli/types.h brotlicommon brotlicommon-static)
orlint_find_library(brotlidec brotli/decode.h brotlidec brotlidec-static)
target_link_libraries(lib::brotlidec INTERFACE lib::brotlicommon)

find_path(boost_INCLUDE_DIR boost/json.hpp REQUIRED)
add_library(lib::boost INTERFACE IMPORTED)
target_include_directories(lib::boost INTERFACE "${boost_INCLUDE_DIR}")
target_compile_definitions(lib::boost INTERFACE BOOST_ALL_NO_LIB)
