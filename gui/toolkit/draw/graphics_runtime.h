// The process-wide drawing runtime: fontconfig, the font map text is laid
// out with, and the private fonts the product ships. Plug-in instances share
// a process, so start-up is counted and the last shut-down tears it down.
// Nothing decodes images or lays out text while it is not running.
#pragma once

typedef struct _PangoFontMap PangoFontMap;
typedef struct _FcConfig FcConfig;

// True when the runtime is (now) running; false when fontconfig cannot
// start, in which case nothing is counted.
bool ZqGraphicsStartup();
// Drops one start-up; the last frees the font map and the font library
// state, so that no user may hold images' surfaces in text or font objects
// beyond it.
void ZqGraphicsShutdown();
bool ZqGraphicsRunning();

// Makes a font file's faces available to this process only. False when the
// runtime is not running or the file holds no face fontconfig can read.
bool ZqAddPrivateFontFile(const char* path);

// The runtime's font map (not referenced for the caller); null while not
// running.
PangoFontMap* ZqGraphicsFontMap();

// The runtime's own fontconfig configuration, which holds the private fonts
// (not referenced for the caller); null while not running.
FcConfig* ZqGraphicsFontConfig();
