# VST3 bundles.

# iw_vst3_bundle(target NAME [SUFFIX .ext] [LIBS libs...] [EXPORTS symbols...])
#
# A VST3 module from every .cpp in the calling folder, laid out as a host
# expects it: <build>/vst3/<NAME>.vst3/Contents/<arch>-linux/<NAME>.so. Another
# SUFFIX lays out another format's module the same way, in
# <build>/<suffix without its dot>/<NAME><SUFFIX>. Its
# symbols are hidden and bound inside the module (-Bsymbolic), and a version
# script exports only EXPORTS (by default the three VST3 module entries), so
# nothing linked in can clash with the host or another module. The bundle
# folder is kept in the target's IW_VST3_BUNDLE property.
function(iw_vst3_bundle target name)
  cmake_parse_arguments(ARG "" "SUFFIX" "LIBS;EXPORTS" ${ARGN})
  if(NOT ARG_SUFFIX)
    set(ARG_SUFFIX .vst3)
  endif()
  if(NOT ARG_EXPORTS)
    set(ARG_EXPORTS GetPluginFactory ModuleEntry ModuleExit)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")

  set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}.exports")
  list(JOIN ARG_EXPORTS "; " listed)
  file(CONFIGURE OUTPUT "${script}" CONTENT "{\n  global: ${listed};\n  local: *;\n};\n")

  string(SUBSTRING "${ARG_SUFFIX}" 1 -1 folder)
  set(bundle "${CMAKE_BINARY_DIR}/${folder}/${name}${ARG_SUFFIX}")
  add_library(${target} MODULE ${sources})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  iw_warnings(${target})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME "${name}"
    LIBRARY_OUTPUT_DIRECTORY "${bundle}/Contents/${CMAKE_SYSTEM_PROCESSOR}-linux"
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS "${script}"
    IW_VST3_BUNDLE "${bundle}")
  target_link_options(${target} PRIVATE "-Wl,-Bsymbolic" "-Wl,--version-script=${script}")
  # Sanitizer runtimes come from the executable that loads the module.
  if(NOT IW_SANITIZE)
    target_link_options(${target} PRIVATE "-Wl,--no-undefined")
  endif()
endfunction()

# A module's data travels in its bundle, Contents/Resources/, where the
# module looks first: a bundle copied anywhere plays. The cabinet package
# is a hard link to the one built file. An instance starts only with the
# package, which the builds that hand the modules to hosts make too.
function(iw_bundle_data target)
  get_target_property(bundle ${target} IW_VST3_BUNDLE)
  get_filename_component(bundle_name "${bundle}" NAME)
  set(resources "${bundle}/Contents/Resources")
  add_custom_command(
    OUTPUT "${resources}/Resources.bin"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${resources}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${IW_BUNDLE_DIR}/Resources.bin" "${resources}/Resources.bin"
    DEPENDS iw_resource_bundle "${IW_BUNDLE_DIR}/Resources.bin"
    COMMENT "Putting the resource bundle into ${bundle_name}"
    VERBATIM)
  set(data "${resources}/Resources.bin")
  if(NOT IW_SANITIZE)
    add_custom_command(
      OUTPUT "${resources}/cupboard.bin"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${resources}"
      COMMAND "${CMAKE_COMMAND}" -E rm -f "${resources}/cupboard.bin"
      COMMAND "${CMAKE_COMMAND}" -E create_hardlink "${IW_CABINET_PACKAGE}" "${resources}/cupboard.bin"
      DEPENDS iw_cabinet_package "${IW_CABINET_PACKAGE}"
      COMMENT "Linking the cabinet package into ${bundle_name}"
      VERBATIM)
    list(APPEND data "${resources}/cupboard.bin")
  endif()
  add_custom_target(${target}_data ALL DEPENDS ${data})
  add_dependencies(${target} ${target}_data)
endfunction()
