// The font configuration of the drawing checks: the Liberation faces only,
// so that results do not depend on what else a machine has installed.
#pragma once

// Points FONTCONFIG_FILE at the checks' configuration; call before the
// graphics runtime starts.
void ZqUseTestFonts();
const char* ZqTestFontsConf();
const char* ZqTestLiberationFolder();
// A face the configuration does not list, for private loading.
const char* ZqTestDejaVuSansFile();
