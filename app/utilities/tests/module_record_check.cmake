# Writes a module record with the fourth version number FOURTH into OUT.
include("${CMAKE_CURRENT_LIST_DIR}/../../../cmake/IronwakeModuleRecord.cmake")
iw_module_record("${OUT}" NAME Check PRODUCT "Ironwake: Check" VERSION 1 2 3 ${FOURTH} TEMPLATES kCheckTemplates)
file(READ "${OUT}" text)
if(NOT text MATCHES "extern const QvDlgTemplate\\* const kCheckTemplates\\[\\];" OR
   NOT text MATCHES "\"Check\", {1, 2, 3, ${FOURTH}}, \"Ironwake: Check\",[ \n]+kCheckTemplates, nullptr, nullptr")
  message(FATAL_ERROR "unexpected record:\n${text}")
endif()
