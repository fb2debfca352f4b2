// The audio-file probe: lets python checks read and write WAV and AIFF files
// through our classes, next to sox, wave and aifc.
//
// read-wav|read-aiff FILE OUT [deferred]: reads FILE (deferred: the samples
//   stay in the file until asked for, and the file is closed meanwhile),
//   writes the samples as held (little-endian) to OUT and prints one JSON
//   line with the result and the format.
// write-wav|write-aiff RAW OUT CHANNELS RATE BITS [NAME]: writes the
//   little-endian samples of RAW as a file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/qv_file.h"
#include "foundation/qv_memory_file.h"
#include "plugin/core/audio_files/aiff_file.h"
#include "plugin/core/audio_files/wav_file.h"
#include "tools/probe/probe_main.h"

namespace {

std::string Quoted(const char* text) {
  std::string out = "\"";
  for (const char* c = text; *c != 0; ++c) {
    if (*c == '"' || *c == '\\') out += '\\';
    out += *c;
  }
  return out + "\"";
}

int ReadWith(QvAudioFile& audio, int argc, char** argv) {
  if (argc != 3 && !(argc == 4 && std::strcmp(argv[3], "deferred") == 0)) return 2;
  const bool deferred = argc == 4;
  QvFile file{QvString(argv[1])};
  if (file.Open(true, kQvFileOpenExisting, false) != kQvFileSuccess) {
    std::fprintf(stderr, "cannot open %s\n", argv[1]);
    return 1;
  }
  const int32_t result = audio.Read(file, !deferred, QvString("probe default"));
  file.Close();
  const uint64_t size = audio.GetDataSize();
  const void* data = result == 0 ? audio.GetData() : nullptr;
  QvFile out{QvString(argv[2])};
  QvBuffer bytes;
  if (data != nullptr && !bytes.Append(data, size)) return 1;
  if (out.WriteAll(bytes) != kQvFileSuccess) return 1;
  std::printf(
      "{\"result\": %d, \"channels\": %u, \"rate\": %u, \"bits\": %u, \"format\": %d, \"size\": %llu, \"loaded\": "
      "%llu, \"name\": %s}\n",
      result, audio.GetChannels(), audio.GetSampleRate(), audio.GetBitsPerSample(), audio.GetSampleFormat(),
      static_cast<unsigned long long>(size), static_cast<unsigned long long>(bytes.GetLength()),
      Quoted(audio.GetName().CStr()).c_str());
  return 0;
}

int WriteWith(QvAudioFile& audio, int argc, char** argv) {
  if (argc != 6 && argc != 7) return 2;
  QvFile raw{QvString(argv[1])};
  QvBuffer samples;
  if (raw.ReadAll(samples) != kQvFileSuccess) return 1;
  audio.SetChannels(static_cast<uint16_t>(std::atoi(argv[3])));
  audio.SetSampleRate(static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10)));
  audio.SetBitsPerSample(static_cast<uint16_t>(std::atoi(argv[5])));
  if (argc == 7) audio.SetName(QvString(argv[6]));
  if (!audio.SetData(samples.GetData(), samples.GetLength())) return 1;
  QvMemoryFile file;
  const int32_t result = audio.Write(file);
  if (result != 0) {
    std::fprintf(stderr, "write: %d\n", result);
    return 1;
  }
  QvFile out{QvString(argv[2])};
  return out.WriteAll(file) == kQvFileSuccess ? 0 : 1;
}

int readWav(int argc, char** argv) {
  QvWAVFile wav;
  return ReadWith(wav, argc, argv);
}
int readAiff(int argc, char** argv) {
  QvAIFFFile aiff;
  return ReadWith(aiff, argc, argv);
}
int writeWav(int argc, char** argv) {
  QvWAVFile wav;
  return WriteWith(wav, argc, argv);
}
int writeAiff(int argc, char** argv) {
  QvAIFFFile aiff;
  return WriteWith(aiff, argc, argv);
}

const IwProbeCommand kCommands[] = {
    {"read-wav", "read-wav FILE OUT [deferred]: the samples to OUT, the format as JSON", readWav},
    {"read-aiff", "read-aiff FILE OUT [deferred]: the samples to OUT, the format as JSON", readAiff},
    {"write-wav", "write-wav RAW OUT CHANNELS RATE BITS [NAME]: RAW's samples as a WAV file", writeWav},
    {"write-aiff", "write-aiff RAW OUT CHANNELS RATE BITS [NAME]: RAW's samples as an AIFF file", writeAiff},
};

}  // namespace

int main(int argc, char** argv) { return iw_probeMain("iw_audio_file_probe", kCommands, argc, argv); }
