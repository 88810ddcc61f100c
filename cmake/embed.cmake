# orlint_embed(<target> <name> <file>) compiles a file's bytes into a target, whose sources then
# include "embedded/<name>.h" and call `std::string_view orlint::embedded::<name>()`. The file may
# be the output of a custom command of the same directory.
function(orlint_embed target name file)
  cmake_path(ABSOLUTE_PATH file)
  set(root "${CMAKE_CURRENT_BINARY_DIR}/${target}.generated")
  file(CONFIGURE OUTPUT "${root}/embedded/${name}.h" @ONLY CONTENT [[
#pragma once
#include <string_view>
namespace orlint::embedded {
std::string_view @name@();
}
]])
  if(WIN32)
    set(enter ".section .rdata")
    set(leave ".text")
  else()
    set(enter ".pushsection .rodata")
    set(leave ".popsection")
  endif()
  file(CONFIGURE OUTPUT "${root}/embedded/${name}.cpp" @ONLY CONTENT [[
#include "embedded/@name@.h"
asm(R"(@enter@
orlint_@name@_begin: .incbin "@file@"
orlint_@name@_end:
@leave@)");
extern "C" const char orlint_@name@_begin[], orlint_@name@_end[];
std::string_view orlint::embedded::@name@() { return {orlint_@name@_begin, orlint_@name@_end}; }
]])
  target_sources(${target} PRIVATE "${root}/embedded/${name}.cpp")
  target_include_directories(${target} PRIVATE "${root}")
  set_source_files_properties("${root}/embedded/${name}.cpp" PROPERTIES OBJECT_DEPENDS "${file}")
endfunction()
