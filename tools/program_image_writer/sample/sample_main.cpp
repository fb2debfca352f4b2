// Writes one fixed program image, little-endian, to the file named by the
// first argument. check_program_image.py decodes it on its own and compares
// every field with what this program describes.
#include <cstdio>

#include "tools/program_image_writer/program_image_writer.h"

namespace pi = iw::program_image;

// Describes a small tree in a Writer, packs it and writes the words least significant byte first.
// The root has three nodes and two children, one with content and one that only reserves room.
// State sizes are given by hand, so fillStateSizes is not called. The exit status is 2 for wrong
// usage and 1 when the output cannot be opened, written or closed.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT\n", argv[0]);
    return 2;
  }
  pi::Writer w;
  w.hasSetup = true;
  w.setup.child = 0;
  w.setup.type = 0;
  w.setup.children = {pi::SetupEntry{2, 50001, {}}};

  pi::Instance& root = w.root;
  pi::Node sink;
  sink.type = 1;
  sink.stateBytes = 16;
  sink.args = {pi::portPath({2}), pi::word(0)};
  pi::Node hold;
  hold.type = 10;
  hold.outlets = 1;
  hold.stateBytes = 8;
  pi::Node pass;
  pass.type = 12;
  pass.outlets = 2;
  pass.stateBytes = 8;
  pass.flags = 1;
  pass.args = {pi::instancePath({1})};
  root.nodes = {sink, hold, pass};
  root.initialValues = {pi::InitialValue{0, 1, {7}}};
  root.links = {pi::Link{1, 0, 0, 0}, pi::Link{2, 1, 1, 0}};
  root.inletBindings = {pi::Binding{1, 0, 100, 0}, pi::Binding{2, 1, 101, 0}};
  root.outletBindings = {pi::Binding{1, 0, 200, 0}};
  // One more than the highest bound index needs, so the inlet table has an entry without a
  // binding.
  root.inletCount = 3;

  pi::Instance model;
  pi::Node gainHold;
  gainHold.type = 10;
  gainHold.outlets = 1;
  // Not a multiple of 8, so the rounding shows: this node adds 8 bytes to the totals.
  gainHold.stateBytes = 5;
  model.nodes = {gainHold};
  model.inletBindings = {pi::Binding{0, 0, 300, 0}};
  pi::Instance slot;
  // The child entry gets description index 0, yet still reserves the amounts in extra.
  slot.empty = true;
  slot.extra = pi::Reserve{64, 4, 1, 8, 6, 2};
  root.children = {model, slot};

  // Path steps count children from 1, so instance path {1} names model.
  w.portBindings = {pi::PortBinding{{2}, {1}}};
  pi::ValueBinding route;
  route.port = pi::portPath({0});
  route.id = 100;
  route.value = {pi::floatBits(0.5f)};
  route.kind = 1;
  pi::ValueBinding feature;
  feature.port = pi::word(1);
  feature.id = 3;
  feature.value = {1};
  feature.setPort = true;
  w.valueBindings = {route, feature};

  const pi::Image image = w.write();
  std::FILE* f = std::fopen(argv[1], "wb");
  if (f == nullptr) return 1;
  for (uint32_t word : image.words) {
    const unsigned char b[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
    if (std::fwrite(b, 1, 4, f) != 4) {
      std::fclose(f);
      return 1;
    }
  }
  return std::fclose(f) == 0 ? 0 : 1;
}
