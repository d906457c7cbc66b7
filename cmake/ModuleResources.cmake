# velvorin_module_resources(<target> <type> <id-or-name> <file> [<type> <id-or-name> <file>]...)
# Puts the files into the target's ELF section ".velvorin_rsrc" as a "VRSC" container
# (pluginhost/api/ModuleResources.h): a number names an entry by id, any other text
# by name (at most 11 characters). The module is never run to read them.
set(VELVORIN_MODULE_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/WriteModuleResources.cmake)
function(velvorin_module_resources target)
  set(entries ${ARGN})
  list(LENGTH entries n)
  math(EXPR rest "${n} % 3")
  if(n EQUAL 0 OR NOT rest EQUAL 0)
    message(FATAL_ERROR "velvorin_module_resources: entries come as type, id or name, file")
  endif()
  set(files)
  set(descriptions)
  math(EXPR last "${n} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET entries ${i} type)
    list(GET entries ${j} id)
    list(GET entries ${k} file)
    get_filename_component(file ${file} ABSOLUTE)
    list(APPEND files ${file})
    list(APPEND descriptions "${type}|${id}|${file}")
  endforeach()
  string(REPLACE ";" "," descriptions_text "${descriptions}")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.c)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${out} -DENTRIES=${descriptions_text} -P ${VELVORIN_MODULE_RESOURCES_SCRIPT}
    DEPENDS ${files} ${VELVORIN_MODULE_RESOURCES_SCRIPT}
    COMMENT "Writing module resources of ${target}" VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
