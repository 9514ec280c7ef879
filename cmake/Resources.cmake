# Resource scripts (.rc) compiled into the module that owns them.
#
# mexor_add_resources(target [MODULE name] script.rc...)
# reads the scripts at build time with tools/rc2cpp (a faulty script fails the
# build with its file, dialog and line) and compiles the generated code into
# the target, which registers the resources under its own module handle when
# it is loaded. Call it in the folder that defines the target; a target that
# does not exist is left alone.
function(mexor_add_resources target)
  cmake_parse_arguments(R "" "MODULE" "" ${ARGN})
  set(_scripts ${R_UNPARSED_ARGUMENTS})
  if(NOT TARGET ${target} OR NOT _scripts)
    return()
  endif()
  if(NOT R_MODULE)
    set(R_MODULE ${target})
  endif()
  set(_out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(OUTPUT ${_out}
    COMMAND rc2cpp -o ${_out} -d ${_out}.d -m ${R_MODULE} -I ${PROJECT_SOURCE_DIR} ${_scripts}
    DEPENDS rc2cpp ${_scripts}
    DEPFILE ${_out}.d
    COMMENT "Reading the resource scripts of ${R_MODULE}"
    VERBATIM)
  target_sources(${target} PRIVATE ${_out})
endfunction()

# The resource scripts of folders, in folder order: mexor_resource_scripts(out dir...)
function(mexor_resource_scripts out)
  set(_all)
  foreach(dir ${ARGN})
    file(GLOB _rc CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.rc)
    list(SORT _rc)
    list(APPEND _all ${_rc})
  endforeach()
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

# The scripts among a target's sources, plus the given ones, as its resources:
# mexor_target_resources(target [extra.rc...])
function(mexor_target_resources target)
  get_target_property(_srcs ${target} SOURCES)
  list(FILTER _srcs INCLUDE REGEX "\\.rc$")
  mexor_add_resources(${target} MODULE ${target} ${_srcs} ${ARGN})
  set_property(GLOBAL PROPERTY MEXOR_RESOURCES_${target} ${_srcs} ${ARGN})
endfunction()
