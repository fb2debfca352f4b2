# Skin pictures drawn at build time: a JSON manifest becomes PNG strips
# (tools/skin_art/make_art.py) and those a ZQIM bundle (iw_imb_pack). No
# picture is kept in the source tree.

if(NOT IW_PYTHON3)
  find_program(IW_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
endif()

set(IW_SKIN_ART_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/../tools/skin_art/make_art.py")
cmake_path(NORMAL_PATH IW_SKIN_ART_SCRIPT)

# iw_skin_art(target MANIFEST manifest.json OUTPUT path/bundle.imb)
#
# Draws the manifest's pictures into <build dir>/<target>.art (the PNGs and
# index.json; the target's property IW_SKIN_ART_DIR names the folder) and
# packs them into the bundle. Both steps rerun only when the manifest, a
# kind module it names, the generator or the packer changed: the generator
# reports what it read in a depfile.
function(iw_skin_art target)
  cmake_parse_arguments(ARG "" "MANIFEST;OUTPUT" "" ${ARGN})
  if(NOT ARG_MANIFEST OR NOT ARG_OUTPUT)
    message(FATAL_ERROR "iw_skin_art(${target}): MANIFEST and OUTPUT are needed")
  endif()
  set(art_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}.art")
  set(index "${art_dir}/index.json")
  cmake_path(GET ARG_OUTPUT PARENT_PATH bundle_dir)
  # A ThreadSanitizer build of the packer needs address randomisation off
  # to map its shadow memory.
  set(launcher "")
  if(IW_SANITIZE MATCHES "thread")
    set(launcher setarch "${CMAKE_HOST_SYSTEM_PROCESSOR}" -R)
  endif()
  add_custom_command(
    OUTPUT "${index}"
    COMMAND "${IW_PYTHON3}" "${IW_SKIN_ART_SCRIPT}" "${ARG_MANIFEST}" "${art_dir}" --depfile "${art_dir}.d"
    DEPENDS "${ARG_MANIFEST}" "${IW_SKIN_ART_SCRIPT}"
    DEPFILE "${art_dir}.d"
    COMMENT "Drawing the pictures of ${ARG_MANIFEST}"
    VERBATIM)
  add_custom_command(
    OUTPUT "${ARG_OUTPUT}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${bundle_dir}"
    COMMAND ${launcher} $<TARGET_FILE:iw_imb_pack> "${index}" "${ARG_OUTPUT}"
    DEPENDS "${index}" iw_imb_pack
    COMMENT "Packing ${ARG_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${ARG_OUTPUT}")
  set_target_properties(${target} PROPERTIES IW_SKIN_ART_DIR "${art_dir}")
endfunction()

# iw_skin_fonts(target FOLDER dir [FACES set...])
#
# Copies the faces a skin folder ships into the folder, where the resource
# walk adds them as the process's own fonts: Liberation Sans and DejaVu Sans
# (regular, bold, italic and bold italic) always, and each further set named
# in FACES: "inter" (Inter, OpenType), "roboto" (Roboto with its Medium) and
# "dejavu-condensed" (DejaVu Sans Condensed), all from Debian's font
# packages.
set(IW_SKIN_FACES_base
  /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf
  /usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf)
set(IW_SKIN_FACES_inter
  /usr/share/fonts/opentype/inter/Inter-Regular.otf
  /usr/share/fonts/opentype/inter/Inter-Bold.otf
  /usr/share/fonts/opentype/inter/Inter-Italic.otf
  /usr/share/fonts/opentype/inter/Inter-BoldItalic.otf)
set(IW_SKIN_FACES_roboto
  /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf
  /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf
  /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf
  /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Italic.ttf)
set(IW_SKIN_FACES_dejavu-condensed
  /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Oblique.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-BoldOblique.ttf)

function(iw_skin_fonts target)
  cmake_parse_arguments(ARG "" "FOLDER" "FACES" ${ARGN})
  set(faces ${IW_SKIN_FACES_base})
  foreach(set IN LISTS ARG_FACES)
    if(NOT DEFINED IW_SKIN_FACES_${set})
      message(FATAL_ERROR "iw_skin_fonts(${target}): no face set ${set}")
    endif()
    list(APPEND faces ${IW_SKIN_FACES_${set}})
  endforeach()
  set(copies "")
  foreach(face IN LISTS faces)
    if(NOT EXISTS "${face}")
      message(FATAL_ERROR "${face} is missing: run scripts/setup (fonts-liberation2, fonts-dejavu-core, "
                          "fonts-dejavu-extra, fonts-inter, fonts-roboto-unhinted)")
    endif()
    cmake_path(GET face FILENAME name)
    add_custom_command(
      OUTPUT "${ARG_FOLDER}/${name}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${ARG_FOLDER}"
      COMMAND "${CMAKE_COMMAND}" -E copy "${face}" "${ARG_FOLDER}/${name}"
      DEPENDS "${face}"
      VERBATIM)
    list(APPEND copies "${ARG_FOLDER}/${name}")
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${copies})
  set_target_properties(${target} PROPERTIES IW_SKIN_FONT_FILES "${copies}")
endfunction()
