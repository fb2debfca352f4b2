/*
 * Hands out font paths fixed by macros at build time, and points fontconfig at one, replacing any
 * value already set.
 */
#include "gui/toolkit/draw/testing/test_fonts.h"

#include <cstdlib>

void ZqUseTestFonts() { setenv("FONTCONFIG_FILE", IW_TEST_FONTS_CONF, 1); }
const char* ZqTestFontsConf() { return IW_TEST_FONTS_CONF; }
const char* ZqTestLiberationFolder() { return IW_LIBERATION_FONT_DIR; }
const char* ZqTestDejaVuSansFile() { return IW_DEJAVU_SANS_FILE; }
