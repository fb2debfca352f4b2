# The module record a module compiles in: its name, version, product and
# the tables its dialogs are built from.
#
# iw_module_record(<out.cpp> NAME <name> PRODUCT <product> VERSION <a> <b> <c> <d>
#                  [TEMPLATES <symbol>] [LIST_INITS <symbol>] [IMAGES <symbol>])
#
# The symbols name tables defined elsewhere in the module (a null-terminated
# array of template pointers, and QvModuleResource lists); each left out is
# null. The fourth number becomes a letter 'a' to 'y' of the packed version;
# from 26 on it would fold back to none or an earlier letter, so it fails.
function(iw_module_record out)
  cmake_parse_arguments(ARG "" "NAME;PRODUCT;TEMPLATES;LIST_INITS;IMAGES" "VERSION" ${ARGN})
  list(LENGTH ARG_VERSION count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "iw_module_record: VERSION takes four numbers, not '${ARG_VERSION}'")
  endif()
  list(GET ARG_VERSION 3 fourth)
  if(fourth GREATER 25)
    message(FATAL_ERROR "iw_module_record: the fourth version number ${fourth} is above 25 and has no letter")
  endif()
  list(JOIN ARG_VERSION ", " version)
  set(declarations "")
  foreach(kind TEMPLATES LIST_INITS IMAGES)
    if(ARG_${kind})
      set(${kind}_value "${ARG_${kind}}")
      if(kind STREQUAL "TEMPLATES")
        string(APPEND declarations "extern const QvDlgTemplate* const ${ARG_${kind}}[];\n")
      else()
        string(APPEND declarations "extern const QvModuleResource ${ARG_${kind}}[];\n")
      endif()
    else()
      set(${kind}_value "nullptr")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT "${out}" CONTENT [=[// Generated: the ${ARG_NAME} module's record.
#include "app/utilities/module_record.h"

${declarations}
const QvModuleRecord* QvThisModuleRecord() {
  static constexpr QvModuleRecord record{"${ARG_NAME}", {${version}}, "${ARG_PRODUCT}",
                                         ${TEMPLATES_value}, ${LIST_INITS_value}, ${IMAGES_value}};
  return &record;
}
]=])
endfunction()
