// Subcommands of the foundation probe, a small program through which checks
// written in other languages drive the library. Each subcommand lives in its
// own file and gets one line in the table in probe_main.cpp.
#pragma once

#include <vector>

// argv[0] is the subcommand's name. -> the process exit status
int probe_fold(int argc, char** argv);
int probe_crc32(int argc, char** argv);
int probe_base64(int argc, char** argv);
int probe_digest(int argc, char** argv);
int probe_utf16(int argc, char** argv);
int probe_json(int argc, char** argv);
int probe_xml(int argc, char** argv);
int probe_file_copy(int argc, char** argv);
int probe_file_crc32(int argc, char** argv);
int probe_list(int argc, char** argv);

// Whole-file helpers shared by the subcommands.
bool ReadWholeFile(const char* path, std::vector<unsigned char>* bytes);
bool WriteWholeFile(const char* path, const void* data, size_t size);
