// Program images bound to graph ports: what the loader builds, where fix-ups
// and bindings land, every refusal code, and rebuilding in place.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/runtime/graph/graph.h"
#include "engine/runtime/programs/program.h"
#include "engine/runtime/tests/program_rig.h"

namespace {

using namespace progrig;

uint32_t word(float f) { return pi::floatBits(f); }

// Root: probe 0 (two outlets) -> probe 1; program inlet id 40 leads to
// probe 0, outlet id 50 to probe 1.
pi::Writer chain() {
  // probe takes the outlet count first and the creation arguments second. Node 1 has no outlets,
  // so a value that enters through id 40 ends there.
  pi::Writer w;
  w.root.nodes = {probe(2, {pi::word(11), pi::word(12)}), probe(0)};
  // Node 0 feeds node 1, arriving at its inlet 3, which is why the bind test below expects 3 as
  // the last inlet.
  w.root.links = {pi::Link{0, 1, 0, 3}};
  // A binding names the node, its entry in the id table, the public id and the node's own inlet or
  // outlet.
  w.root.inletBindings = {pi::Binding{0, 0, 40, 0}};
  w.root.outletBindings = {pi::Binding{1, 0, 50, 0}};
  return w;
}

TEST(ProgramImage, BindBuildsNodesLinksAndProgramTables) {
  Rig r;
  pi::Writer w = chain();
  w.root.nodes[1].flags = 1;
  ASSERT_EQ(r.bind(w, r.handle(0)), TORSACORE_OK);
  TorsaCore_Program_Instance* root = r.root();
  EXPECT_TRUE(prog_isBuilt(root));
  EXPECT_EQ(r.ctx->rootInUse, 1);
  EXPECT_EQ(graph_getBoundProgram(r.graph(), r.port(0)), root);
  EXPECT_EQ(g_probe.creates, 2);
  // lastFlags comes from the node created last, so the 1 also shows that nodes are created in
  // table order.
  EXPECT_EQ(g_probe.lastFlags, 1);
  EXPECT_EQ(root->nodeCount, 2u);
  EXPECT_EQ(root->nodes[0].outletCount, 2u);
  // A node without outlets gets a null pointer, not an empty array, so code that walks outlets
  // must look at outletCount first.
  EXPECT_EQ(root->nodes[1].outlets, nullptr);
  EXPECT_EQ(root->env.timers, &r.ctx->timers);
  EXPECT_EQ(root->env.tickMs, 10);
  EXPECT_EQ(root->env.portHandle, r.handle(0));
  EXPECT_EQ(root->env.graph, r.graph());
  EXPECT_EQ(root->nodes[0].env, &root->env);

  // A value sent to the port now goes through the program.
  const uint32_t v = word(0.75f);
  EXPECT_EQ(prog_routeValue(r.ctx.get(), r.handle(0), 40, &v), 0);
  // One send counts twice: node 0 receives it through id 40 and passes it along the link to inlet
  // 3 of node 1.
  EXPECT_EQ(g_probe.receives, 2);
  EXPECT_EQ(g_probe.lastInlet, 3);
  EXPECT_EQ(g_probe.lastWord, v);
  uint32_t out[TORSACORE_NODE_STATE_WORDS];
  // A successful read returns 1 here, not 0, so it cannot be compared with the OK code as the send
  // above is.
  EXPECT_EQ(prog_readThroughOutlet(r.ctx.get(), r.handle(0), 50, out), 1);
  EXPECT_EQ(out[0], v);
  EXPECT_EQ(prog_readThroughInlet(r.ctx.get(), r.handle(0), 41, out), TORSACORE_E_NOT_FOUND);
}

TEST(ProgramImage, FixupsWriteHandlesAndInstanceDistancesIntoTheirSlots) {
  Rig r;
  pi::Writer w;
  pi::Instance a, b;
  a.nodes = {probe()};
  b.nodes = {probe()};
  w.root.children = {a, b};
  // Node arguments resolved from the bound port (the subgraph port).
  w.root.nodes = {probe(0, {pi::portPath({2}), pi::instancePath({2}), pi::portPath({0})})};
  ASSERT_EQ(r.bind(w, r.handle(1)), TORSACORE_OK);
  EXPECT_EQ(g_probe.creates, 3);
  // The root node is created first.
  const uint32_t args = r.image[r.layout.nodeTableAt[0]];
  // Paths count child ports from 1 while innerHandle counts from 0, so path 2 matches
  // innerHandle(1). The path 0 used for the third argument stands for the bound port itself.
  EXPECT_EQ(r.image[args], r.innerHandle(1));
  // An instance path resolves to a byte distance from the root record. The children follow the
  // root directly, so child 2 lies two records on.
  const uint32_t distance = static_cast<uint32_t>(reinterpret_cast<uint8_t*>(&r.root()->children[1]) -
                                                  reinterpret_cast<uint8_t*>(r.root()));
  EXPECT_EQ(r.image[args + 1], distance);
  EXPECT_EQ(r.image[args + 2], r.handle(1));
  EXPECT_EQ(distance, 2u * PROG_INSTANCE_BYTES);  // the second record after the root's
}

TEST(ProgramImage, PortBindingsAndValueBindingsLandOnTheirPorts) {
  Rig r;
  pi::Writer w;
  pi::Instance child;
  child.nodes = {probe()};
  child.inletBindings = {pi::Binding{0, 0, 7, 2}};
  w.root.children = {child};
  // Child port 2 gets instance 1, the first child, as its program. This has to happen before the
  // value bindings run, because the routed value reaches inlet 7 only through that program.
  w.portBindings = {pi::PortBinding{{2}, {1}}};
  pi::ValueBinding routed;
  routed.port = pi::portPath({2});
  routed.id = 7;
  routed.value = {1234};
  pi::ValueBinding gain;
  gain.port = pi::portPath({1});
  gain.id = 0;
  gain.value = {word(0.5f)};
  gain.setPort = true;
  w.valueBindings = {routed, gain};
  ASSERT_EQ(r.bind(w, r.handle(1)), TORSACORE_OK);
  TorsaCore_Program_Instance* c = &r.root()->children[0];
  TorsaCore_Graph_Port* inner = graph_childPort(r.port(1), 2);
  EXPECT_EQ(graph_getBoundProgram(r.graph(), inner), c);
  EXPECT_EQ(c->env.portHandle, r.innerHandle(1));
  EXPECT_EQ(r.root()->env.portHandle, r.handle(1));
  // The routed value went through the child's inlet 7 into node inlet 2.
  EXPECT_EQ(g_probe.lastInlet, 2);
  EXPECT_EQ(g_probe.lastWord, 1234u);
  // The set value reached the first inner gain's parameter 0.
  EXPECT_EQ(g_testBlockLog.lastParamIndex, 0u);
  EXPECT_EQ(g_testBlockLog.lastParamWord, word(0.5f));
}

TEST(ProgramImage, InitialValuesGoThroughSetValue) {
  Rig r;
  pi::Writer w;
  w.root.nodes = {probe(), probe()};
  w.root.initialValues = {pi::InitialValue{1, 4, {99}}};
  ASSERT_EQ(r.bind(w, r.handle(0)), TORSACORE_OK);
  EXPECT_EQ(g_probe.sets, 1);
  EXPECT_EQ(g_probe.lastSetIndex, 4);
  EXPECT_EQ(g_probe.lastSetWord, 99u);
}

TEST(ProgramImage, TypeIdsBelowSixteenAndWideIdsAreBothFound) {
  Rig r;
  pi::Writer w;
  pi::Node wide = probe();
  wide.type = PROBE_WIDE;
  w.root.nodes = {probe(), wide};
  ASSERT_EQ(r.bind(w, r.handle(0)), TORSACORE_OK);
  EXPECT_EQ(g_probe.creates, 2);
  EXPECT_NE(r.registry.root.entries[PROBE].value, nullptr);
  // 1000 = 0x3E8: first level 8, then 62 below it.
  ASSERT_NE(r.registry.root.entries[8].child, nullptr);
  // The low four bits choose the first-level entry, 1000 & 15 = 8, and the remaining bits, 1000 >>
  // 4 = 62, are the key inside its child map. An id below 16 sits in the first level directly.
  EXPECT_EQ(util_mapFind(62, r.registry.root.entries[8].child), &kProbeWide);
}

TEST(ProgramImage, HeaderChecksComeFirst) {
  Rig r;
  EXPECT_EQ(prog_bindImage(r.ctx.get(), r.handle(0), nullptr, 64), TORSACORE_E_PROG_NO_IMAGE);
  r.stage(chain());
  r.image[0] = 2;
  EXPECT_EQ(r.rebind(r.handle(0)), TORSACORE_E_PROG_VERSION);
  // A refused header must not claim the root, or the next bind to another port would be turned
  // away.
  EXPECT_EQ(r.ctx->rootInUse, 0);
  r.stage(chain());
  r.image[1] |= PROG_FLAG_REFUSED;
  EXPECT_EQ(r.rebind(r.handle(0)), TORSACORE_E_PROG_REFUSED);
  // 44 bytes cannot hold the whole header. The image still carries the refused flag, so the
  // expected code shows that the length is checked before the flags.
  EXPECT_EQ(prog_bindImage(r.ctx.get(), r.handle(0), r.image.data(), 11 * 4), TORSACORE_E_PROG_OUTSIDE);
}

TEST(ProgramImage, VersionIsCheckedWithoutTheLock) {
  Rig r;
  r.stage(chain());
  r.image[0] = 2;
  // Another thread would hold it; this thread holding it shows nothing, so
  // the lock is taken by a second thread for the duration.
  std::atomic<int> phase{0};
  // phase goes from 0 to 1 once the lock is held and to 2 when it may be released. If the bind
  // took the lock before looking at the version, it would wait for the holder while the holder
  // waits for phase 2, and the test would hang instead of failing.
  std::thread holder([&] {
    os_mutexLock(&r.ctx->lock);
    phase = 1;
    while (phase.load() != 2) std::this_thread::yield();
    os_mutexUnlock(&r.ctx->lock);
  });
  while (phase.load() != 1) std::this_thread::yield();
  EXPECT_EQ(r.rebind(r.handle(0)), TORSACORE_E_PROG_VERSION);
  phase = 2;
  holder.join();
}

struct Damage {
  // Shown in the trace, and also compared by the test to pick the handle for the first row, so
  // that row's text must stay the same in both places.
  const char* what;
  void (*apply)(Rig& r);
  TorsaCore_Result expected;
};

// Every refusal a damaged or over-large image gets. The base image is the
// chain program with one child that holds one probe node.
pi::Writer base() {
  pi::Writer w = chain();
  pi::Instance child;
  child.nodes = {probe(1)};
  // The link leads from the node back to itself, into inlet 1. With this child the tree has three
  // nodes, which the rebuild test counts on.
  child.links = {pi::Link{0, 0, 0, 1}};
  w.root.children = {child};
  return w;
}

// Broken offsets come first, then reservations too large for an arena, then ones too small for
// what is built. Link records are used up in order, so 0 fails at the link, 1 at the inlet binding
// and 2 at the outlet binding. Pointer slots go to the inlet heads, the outlet heads and then the
// two outlets of node 0, so 0, 1 and 3 each stop at a different step. Codes for a child's table
// record differ from those for its description.
const Damage kDamages[] = {
    {"handle naming no port", [](Rig&) {}, TORSACORE_E_PROG_MISSING},
    {"root description missing", [](Rig& r) { r.image[6] = 0; }, TORSACORE_E_PROG_BUILD_NO_DESC},
    {"root description past the end", [](Rig& r) { r.image[6] = static_cast<uint32_t>(r.image.size()) - 3; },
     TORSACORE_E_PROG_OUTSIDE},
    {"set-up offset at the end", [](Rig& r) { r.image[2] = static_cast<uint32_t>(r.image.size()); },
     TORSACORE_E_PROG_OUTSIDE},
    {"fix-up table at the end", [](Rig& r) { r.image[4] = static_cast<uint32_t>(r.image.size()); },
     TORSACORE_E_PROG_OUTSIDE},
    {"port binding table at the end", [](Rig& r) { r.image[8] = static_cast<uint32_t>(r.image.size()); },
     TORSACORE_E_PROG_OUTSIDE},
    {"value binding table at the end", [](Rig& r) { r.image[10] = static_cast<uint32_t>(r.image.size()); },
     TORSACORE_E_PROG_OUTSIDE},
    {"port bindings running past the end", [](Rig& r) { r.image[9] = 1u << 30; }, TORSACORE_E_PROG_OUTSIDE},
    {"node table past the end", [](Rig& r) { r.desc(0, 18) = 1u << 28; }, TORSACORE_E_PROG_OUTSIDE},
    {"node index past the node count", [](Rig& r) { r.image[r.layout.nodeTableAt[0] + 2] = 2; },
     TORSACORE_E_PROG_OUTSIDE},
    {"link source past the node count", [](Rig& r) { r.image[r.layout.linkTableAt[0]] = 9; },
     TORSACORE_E_PROG_OUTSIDE},
    {"inlet binding node past the node count", [](Rig& r) { r.image[r.layout.inletTableAt[0]] = 9; },
     TORSACORE_E_PROG_OUTSIDE},
    {"child description past the end",
     [](Rig& r) { r.image[r.layout.childTableAt[0]] = static_cast<uint32_t>(r.image.size()) - 1; },
     TORSACORE_E_PROG_OUTSIDE},
    {"arguments past the end", [](Rig& r) { r.image[r.layout.nodeTableAt[0] + 6] = 1u << 30; },
     TORSACORE_E_PROG_OUTSIDE},
    {"children beyond the instance arena", [](Rig& r) { r.desc(0, 23) = 16; }, TORSACORE_E_PROG_CHILDREN},
    {"nodes beyond the node arena", [](Rig& r) { r.desc(0, 13) = 65; }, TORSACORE_E_PROG_NODES},
    {"inlet ids beyond the integer arena", [](Rig& r) { r.desc(0, 16) = 65; }, TORSACORE_E_PROG_INLET_IDS},
    {"outlet ids beyond the integer arena", [](Rig& r) { r.desc(0, 17) = 64; }, TORSACORE_E_PROG_OUTLET_IDS},
    {"state beyond the state arena", [](Rig& r) { r.desc(0, 12) = 4097; }, TORSACORE_E_PROG_STATE},
    {"pointer slots beyond their arena", [](Rig& r) { r.desc(0, 14) = 129; }, TORSACORE_E_PROG_POINTERS},
    {"link records beyond their arena", [](Rig& r) { r.desc(0, 15) = 129; }, TORSACORE_E_PROG_LINKS},
    {"no pointer slot for the inlet heads", [](Rig& r) { r.desc(0, 14) = 0; }, TORSACORE_E_PROG_INLET_HEADS},
    {"no pointer slot for the outlet heads", [](Rig& r) { r.desc(0, 14) = 1; }, TORSACORE_E_PROG_OUTLET_HEADS},
    {"no pointer slots for node outlets", [](Rig& r) { r.desc(0, 14) = 3; }, TORSACORE_E_PROG_NODE_OUTLETS},
    {"no state for a node", [](Rig& r) { r.desc(0, 12) = 8; }, TORSACORE_E_PROG_NODE_STATE},
    {"no link record for a link", [](Rig& r) { r.desc(0, 15) = 0; }, TORSACORE_E_PROG_LINK_RECORD},
    {"no link record for the inlet binding", [](Rig& r) { r.desc(0, 15) = 1; }, TORSACORE_E_PROG_INLET_BINDING},
    {"no link record for the outlet binding", [](Rig& r) { r.desc(0, 15) = 2; },
     TORSACORE_E_PROG_OUTLET_BINDING},
    {"child instances beyond the arena", [](Rig& r) { r.image[r.layout.childTableAt[0] + 4] = 16; },
     TORSACORE_E_PROG_CHILD_INSTANCES},
    {"child nodes beyond the arena", [](Rig& r) { r.image[r.layout.childTableAt[0] + 3] = 63; },
     TORSACORE_E_PROG_CHILD_NODES},
    {"child state beyond the arena", [](Rig& r) { r.image[r.layout.childTableAt[0] + 2] = 4096; },
     TORSACORE_E_PROG_CHILD_STATE},
    {"child pointer slots beyond the arena", [](Rig& r) { r.image[r.layout.childTableAt[0] + 5] = 127; },
     TORSACORE_E_PROG_CHILD_POINTERS},
    {"child link records beyond the arena", [](Rig& r) { r.image[r.layout.childTableAt[0] + 6] = 127; },
     TORSACORE_E_PROG_CHILD_LINKS},
    {"child integer slots beyond the arena", [](Rig& r) { r.image[r.layout.childTableAt[0] + 7] = 63; },
     TORSACORE_E_PROG_CHILD_INTS},
    {"child asking more nodes than its parent reserved for it",
     [](Rig& r) { r.desc(1, 13) = 2; }, TORSACORE_E_PROG_NODES},
    {"child asking more state than its parent reserved for it",
     [](Rig& r) { r.desc(1, 12) = 16; }, TORSACORE_E_PROG_STATE},
    {"unregistered node type", [](Rig& r) { r.image[r.layout.nodeTableAt[0] + 3] = BAD_ID; },
     TORSACORE_E_NOT_FOUND},
    {"node state smaller than its type's", [](Rig& r) { r.image[r.layout.nodeTableAt[0] + 5] = 0; },
     TORSACORE_E_PROG_NODE_STATE},
    {"creation refused", [](Rig& r) { r.image[r.image[r.layout.nodeTableAt[0]]] = 0xDEAD; }, -1},
};

TEST(ProgramImage, DamagedImagesAreRefusedWithTheirCodes) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    Rig r;
    r.stage(base());
    // The undamaged image must bind, otherwise a refusal below would prove nothing about the
    // damage.
    ASSERT_EQ(r.rebind(r.handle(0)), TORSACORE_OK);
    // Each row gets its own rig so that it starts with no root in use and no earlier program on
    // the port.
    Rig fresh;
    fresh.stage(base());
    d.apply(fresh);
    // The first row damages the handle and not the image, so its apply does nothing and a handle
    // that names no port is used instead.
    const uint32_t h = std::strcmp(d.what, "handle naming no port") == 0 ? 12345u : fresh.handle(0);
    EXPECT_EQ(fresh.rebind(h), d.expected);
  }
}

TEST(ProgramImage, FixupAndBindingFailures) {
  {
    Rig r;
    pi::Writer w;
    w.root.nodes = {probe(0, {pi::portPath({2})})};
    r.stage(w);
    r.image[r.layout.fixupTableAt] = 3;
    EXPECT_EQ(r.rebind(r.handle(1)), TORSACORE_E_PROG_FIXUP_KIND);
  }
  {
    Rig r;
    pi::Writer w;
    w.root.nodes = {probe(0, {pi::portPath({9})})};
    EXPECT_EQ(r.bind(w, r.handle(1)), TORSACORE_E_PROG_MISSING);  // no child port 9
  }
  {
    Rig r;
    pi::Writer w;
    w.root.nodes = {probe(0, {pi::instancePath({3})})};
    EXPECT_EQ(r.bind(w, r.handle(1)), TORSACORE_E_PROG_MISSING);  // no child instance 3
  }
  {
    Rig r;
    pi::Writer w;
    w.root.nodes = {probe(0, {pi::portPath({2})})};
    r.stage(w);
    r.image[r.layout.fixupTableAt + 1] = static_cast<uint32_t>(r.image.size());  // slot at L
    EXPECT_EQ(r.rebind(r.handle(1)), TORSACORE_E_PROG_OUTSIDE);
    r.stage(w);
    const uint32_t slot = r.image[r.layout.fixupTableAt + 1];
    // The lookup takes two steps: until the fix-up runs, the slot holds the position of the path,
    // and the word there says where the path ends.
    r.image[r.image[slot]] = 1000;  // the path's end past L
    EXPECT_EQ(r.rebind(r.handle(1)), TORSACORE_E_PROG_OUTSIDE);
  }
  {
    Rig r;
    pi::Writer w;
    w.portBindings = {pi::PortBinding{{7}, {}}};
    EXPECT_EQ(r.bind(w, r.handle(1)), TORSACORE_E_PROG_MISSING);
  }
  {
    Rig r;
    pi::Writer w;
    pi::ValueBinding v;
    v.port = pi::word(0);  // no port
    v.value = {1};
    w.valueBindings = {v};
    EXPECT_EQ(r.bind(w, r.handle(0)), TORSACORE_E_PROG_VALUE_BINDING);
    // The binding still names no port, yet the result changes, so the position of the value is
    // checked before the port.
    r.image[r.layout.valueBindingTableAt + 2] = static_cast<uint32_t>(r.image.size());
    EXPECT_EQ(r.rebind(r.handle(0)), TORSACORE_E_PROG_OUTSIDE);
    r.image[r.layout.valueBindingTableAt + 2] = static_cast<uint32_t>(r.image.size()) - 1;
    EXPECT_EQ(r.rebind(r.handle(0)), TORSACORE_E_PROG_OUTSIDE);  // the value itself past the end
  }
  {
    Rig r;
    pi::Writer w;
    pi::Node mute = probe();
    mute.type = MUTE;
    w.root.nodes = {mute};
    w.root.initialValues = {pi::InitialValue{0, 0, {1}}};
    EXPECT_EQ(r.bind(w, r.handle(0)), TORSACORE_E_UNSUPPORTED);
  }
  {
    Rig r;
    TorsaCore_Program_Image img{nullptr, 0};
    EXPECT_EQ(prog_initNodes(&r.ctx->arenas, nullptr, r.root(), &img), TORSACORE_E_PROG_INIT_NO_DESC);
    EXPECT_EQ(prog_buildInstance(&r.ctx->arenas, nullptr, r.root(), &img), TORSACORE_E_PROG_BUILD_NO_DESC);
  }
}

TEST(ProgramImage, SecondPortWithoutProgramIsRefusedWhileTheRootIsInUse) {
  Rig r;
  ASSERT_EQ(r.bind(chain(), r.handle(0)), TORSACORE_OK);
  // There is one root and port 0 holds it. Port 3 has no child instance bound either, so there is
  // nothing to build into.
  EXPECT_EQ(r.bind(chain(), r.handle(3)), TORSACORE_E_PROG_MISSING);
  // The port that has the root rebuilds it.
  EXPECT_EQ(r.bind(chain(), r.handle(0)), TORSACORE_OK);
}

TEST(ProgramImage, PortSetUpTreeCountMustMatch) {
  for (uint32_t children : {0u, 1u, 2u}) {
    SCOPED_TRACE(children);
    Rig r;
    pi::Writer w = chain();
    w.hasSetup = true;
    for (uint32_t k = 0; k < children; ++k) w.setup.children.push_back(pi::SetupEntry{k + 1, 0, {}});
    pi::Image img = w.write();
    // The count covers the entry for the bound port itself: one child makes 2 and matches, while
    // no child gives 1 and two children give 3, and both are refused.
    img.words[3] = 2;  // declared: one entry with one child
    r.image = img.words;
    EXPECT_EQ(r.rebind(r.handle(1)), children == 1 ? TorsaCore_Result{TORSACORE_OK} : TORSACORE_E_PROG_SETUP_COUNT);
  }
  Rig r;
  pi::Writer w = chain();
  w.hasSetup = true;
  w.setup.children = {pi::SetupEntry{5, 0, {}}};  // the subgraph has 4 ports
  EXPECT_EQ(r.bind(w, r.handle(1)), TORSACORE_E_PROG_MISSING);
  Rig s;
  w.setup.children = {pi::SetupEntry{1, 0, {}}};
  EXPECT_EQ(s.bind(w, s.handle(0)), TORSACORE_E_PROG_MISSING);  // a block port has no child ports
  Rig t;
  w.setup.children = {pi::SetupEntry{4, 59999, {}}};  // no such block type
  EXPECT_EQ(t.bind(w, t.handle(1)), TORSACORE_E_PROG_MISSING);
}

TEST(ProgramImage, SetUpTreeRetypesChildPorts) {
  Rig r;
  pi::Writer w = chain();
  w.hasSetup = true;
  w.setup.children = {pi::SetupEntry{4, TEST_BLOCK_GAIN, {}}};
  ASSERT_EQ(r.bind(w, r.handle(1)), TORSACORE_OK);
  EXPECT_NE(graph_portFlags(graph_childPort(r.port(1), 4)) & GRAPH_PORT_BLOCK, 0u);
  // A set-up tree whose entries lead back to themselves ends at its count.
  Rig s;
  s.stage(w);
  const uint32_t child = s.layout.setupAt[1];
  s.image[child + 0] = 0;
  s.image[child + 1] = 0;
  // The entry now names itself as its own child, with a count of 1 in the next word. Following it
  // has no natural end, so the declared entry count is what stops the walk.
  s.image[child + 2] = child;
  s.image[child + 3] = 1;
  EXPECT_EQ(s.rebind(s.handle(1)), TORSACORE_E_PROG_SETUP_COUNT);
}

TEST(ProgramImage, EmptyChildReservesButBuildsNothing) {
  Rig r;
  pi::Writer w;
  pi::Instance slot;
  slot.empty = true;
  slot.extra = pi::Reserve{64, 4, 1, 8, 6, 2};
  w.root.children = {slot};
  ASSERT_EQ(r.bind(w, r.handle(0)), TORSACORE_OK);
  TorsaCore_Program_Instance* c = &r.root()->children[0];
  EXPECT_FALSE(prog_isBuilt(c));
  // The ranges are carved out of the parent's arenas even though nothing is built, so a later load
  // into this slot has room of a known size.
  EXPECT_EQ(c->arenas[PROG_ARENA_NODES].end - c->arenas[PROG_ARENA_NODES].begin, 4 * PROG_NODE_BYTES);
  EXPECT_EQ(c->arenas[PROG_ARENA_STATE].end - c->arenas[PROG_ARENA_STATE].begin, 64);
  // The totals are whole reservations: 8 pointer slots of 8 bytes, 6 link records of 24, 2
  // integers of 4, and two instance records, the root's and the child's.
  EXPECT_EQ(r.used(), (std::vector<uint64_t>{2 * PROG_INSTANCE_BYTES, 4 * PROG_NODE_BYTES, 64, 8 * 8, 6 * 24, 2 * 4}));
}

TEST(ProgramImage, TooMuchStateLeavesTheInstanceUnbuilt) {
  Rig r;
  pi::Writer w;
  pi::Node big = probe();
  big.stateBytes = 5000;
  w.root.nodes = {big};
  EXPECT_EQ(r.bind(w, r.handle(0)), TORSACORE_E_PROG_STATE);
  EXPECT_FALSE(prog_isBuilt(r.root()));
  // A failed build keeps the root claimed by the port, so the same port can try again while others
  // are still refused.
  EXPECT_EQ(r.ctx->rootInUse, 1);
  // Sends to the port then reach the block itself.
  const uint32_t v = word(2.0f);
  EXPECT_EQ(prog_routeValue(r.ctx.get(), r.handle(0), 0, &v), 0);
  EXPECT_EQ(g_testBlockLog.lastParamWord, v);
}

TEST(ProgramImage, LinksWithoutOutletsAndBindingsPastTheTableTakeRecordsOnly) {
  Rig r;
  pi::Writer w;
  w.root.nodes = {probe(0), probe(0)};
  w.root.links = {pi::Link{0, 1, 0, 0}};
  w.root.inletBindings = {pi::Binding{1, 0, 9, 0}};
  r.stage(w);
  r.desc(0, 16) = 0;  // no inlet entries: index 0 is past the table
  r.desc(0, 14) = 0;
  ASSERT_EQ(r.rebind(r.handle(0)), TORSACORE_OK);
  TorsaCore_Program_Instance* root = r.root();
  // One record for the link and one for the binding are taken although neither has a list to join,
  // so a reservation must count them anyway.
  EXPECT_EQ(root->linkArea.current - root->linkArea.begin, 2 * PROG_LINK_BYTES);
  EXPECT_EQ(root->nodes[0].outlets, nullptr);
  EXPECT_EQ(root->tables.inletLists, nullptr);
  const uint32_t v = 1;
  EXPECT_EQ(prog_routeValue(r.ctx.get(), r.handle(0), 9, &v), TORSACORE_E_NOT_FOUND);
}

TEST(ProgramImage, RebuildingInPlaceKeepsMemoryFlatAndDestroysTheOldNodes) {
  Rig r;
  pi::Writer w = base();
  ASSERT_EQ(r.bind(w, r.handle(0)), TORSACORE_OK);
  const std::vector<uint64_t> once = r.used();
  for (int i = 0; i < 200; ++i) ASSERT_EQ(r.bind(w, r.handle(0)), TORSACORE_OK);
  EXPECT_EQ(r.used(), once);
  // Each bind creates the two root nodes and the child's one, 201 * 3 = 603 in all. The last three
  // are still alive, so only 600 are destroyed.
  EXPECT_EQ(g_probe.creates, 201 * 3);
  EXPECT_EQ(g_probe.destroys, 200 * 3);
}

TEST(ProgramImage, ModelLoadsIntoAChildSlotStayInsideItsReservation) {
  Rig r;
  // Root with a sibling holding one node, and an empty slot bound to port 3
  // with room for two nodes.
  pi::Writer w;
  pi::Instance sibling;
  sibling.nodes = {probe()};
  pi::Instance slot;
  slot.empty = true;
  slot.extra = pi::Reserve{16, 2, 0, 2, 2, 2};
  w.root.children = {slot, sibling};
  // Handle 1 in the bind below is the graph's root port, so path 4 is its fourth child, which the
  // rig calls port 3.
  w.portBindings = {pi::PortBinding{{4}, {1}}};
  ASSERT_EQ(r.bind(w, 1), TORSACORE_OK);
  TorsaCore_Program_Instance* c = &r.root()->children[0];
  ASSERT_EQ(graph_getBoundProgram(r.graph(), r.port(3)), c);
  const std::vector<uint64_t> before = r.used();

  pi::Writer model;
  model.root.nodes = {probe(1), probe()};
  model.root.links = {pi::Link{0, 1, 0, 0}};
  model.root.inletBindings = {pi::Binding{0, 0, 1, 0}};
  // The port already has an instance, so each load rebuilds inside the ranges reserved for the
  // slot instead of claiming the root.
  for (int i = 0; i < 50; ++i) ASSERT_EQ(r.bind(model, r.handle(3)), TORSACORE_OK);
  EXPECT_TRUE(prog_isBuilt(c));
  EXPECT_EQ(c->env.portHandle, r.handle(3));
  EXPECT_EQ(r.used(), before);
  const uint32_t v = 5;
  EXPECT_EQ(prog_routeValue(r.ctx.get(), r.handle(3), 1, &v), 0);
  EXPECT_EQ(g_probe.lastWord, 5u);

  // One node more than reserved is refused; the sibling is untouched.
  TorsaCore_Node siblingNode = r.root()->children[1].nodes[0];
  model.root.nodes.push_back(probe());
  EXPECT_EQ(r.bind(model, r.handle(3)), TORSACORE_E_PROG_NODES);
  // The sibling's nodes lie in the same arena, so the bytes are compared to catch a build that
  // writes past its range before refusing.
  EXPECT_EQ(std::memcmp(&siblingNode, &r.root()->children[1].nodes[0], sizeof siblingNode), 0);
  EXPECT_EQ(r.used(), before);
}

TEST(ProgramImage, RootRebuildUnbindsTheOldTreesPorts) {
  Rig r;
  pi::Writer w;
  pi::Instance child;
  child.nodes = {probe()};
  w.root.children = {child};
  w.portBindings = {pi::PortBinding{{4}, {1}}};
  ASSERT_EQ(r.bind(w, 1), TORSACORE_OK);
  ASSERT_NE(graph_getBoundProgram(r.graph(), r.port(3)), nullptr);
  // The new tree has no child there: port 3 must not keep a record that the
  // next build hands out again.
  ASSERT_EQ(r.bind(chain(), 1), TORSACORE_OK);
  EXPECT_EQ(graph_getBoundProgram(r.graph(), r.port(3)), nullptr);
  EXPECT_EQ(r.bind(chain(), r.handle(3)), TORSACORE_E_PROG_MISSING);
}

TEST(ProgramImage, NodeOffsetsNameNodesOfBuiltPrograms) {
  Rig r;
  ASSERT_EQ(r.bind(chain(), r.handle(0)), TORSACORE_OK);
  uint32_t offset = 0;
  ASSERT_EQ(prog_nodeOffset(r.ctx.get(), r.handle(0), 1, &offset), 0);
  // Offsets count bytes from the start of the node arena, where the root's nodes come first, so
  // node 1 lies one record in.
  EXPECT_EQ(offset, PROG_NODE_BYTES);
  EXPECT_EQ(prog_nodeOffset(r.ctx.get(), r.handle(0), 2, &offset), TORSACORE_E_PROG_MISSING);
  EXPECT_EQ(prog_nodeOffset(r.ctx.get(), r.handle(3), 0, &offset), TORSACORE_E_PROG_MISSING);
  const uint32_t v = 77;
  EXPECT_EQ(prog_nodeSetValue(r.ctx.get(), PROG_NODE_BYTES, 2, &v), 0);
  uint32_t out[TORSACORE_NODE_STATE_WORDS];
  EXPECT_EQ(prog_nodeReadState(r.ctx.get(), PROG_NODE_BYTES, 0, out), 1);
  EXPECT_EQ(out[0], 77u);
  // 1 is not a multiple of the record size, two records is just past the last built node, and
  // 0xFFFFFFF0 is so high that adding a record size to it would wrap around in 32 bits.
  for (uint32_t bad : {1u, PROG_NODE_BYTES * 2, 0xFFFFFFF0u}) {
    EXPECT_EQ(prog_nodeSetValue(r.ctx.get(), bad, 0, &v), TORSACORE_E_PROG_MISSING);
  }
  prog_tearDown(r.ctx.get(), r.root());
  // Offset 0 named a node until the teardown, so live nodes are what counts and not the arena's
  // size.
  EXPECT_EQ(prog_nodeSetValue(r.ctx.get(), 0, 0, &v), TORSACORE_E_PROG_MISSING);
}

TEST(ProgramImage, EnvironmentFlagsAndPortOperations) {
  Rig r;
  ASSERT_EQ(r.bind(chain(), r.handle(0)), TORSACORE_OK);
  // The flag number wraps at 32: 33 & 31 = 1, so bit 1 is set and flags becomes 2. Clearing number
  // 1 below therefore clears the same bit.
  EXPECT_EQ(prog_setEnvFlag(r.ctx.get(), r.handle(0), 33, 1), 0);
  EXPECT_EQ(r.root()->env.flags, 2u);
  EXPECT_EQ(prog_setEnvFlag(r.ctx.get(), r.handle(0), 1, 0), 0);
  EXPECT_EQ(r.root()->env.flags, 0u);
  EXPECT_EQ(prog_setEnvFlag(r.ctx.get(), r.handle(3), 0, 1), TORSACORE_E_PROG_MISSING);
  uint32_t h = 0;
  // Index 0 returns the port itself and children count from 1, so 4 is innerHandle(3) and 5 is
  // past the subgraph's four ports.
  EXPECT_EQ(prog_childPort(r.ctx.get(), r.handle(1), 0, &h), 0);
  EXPECT_EQ(h, r.handle(1));
  EXPECT_EQ(prog_childPort(r.ctx.get(), r.handle(1), 4, &h), 0);
  EXPECT_EQ(h, r.innerHandle(3));
  EXPECT_EQ(prog_childPort(r.ctx.get(), r.handle(1), 5, &h), TORSACORE_E_PROG_MISSING);
  EXPECT_EQ(prog_childPort(r.ctx.get(), r.handle(0), 1, &h), TORSACORE_E_PROG_MISSING);
  // Port links: missing, differing formats, a typed destination, then one
  // that holds.
  EXPECT_EQ(prog_linkPorts(r.ctx.get(), r.handle(1), 1, 9), TORSACORE_E_GRAPH_NO_PORT);
  EXPECT_EQ(prog_linkPorts(r.ctx.get(), r.handle(1), 1, 3), TORSACORE_E_GRAPH_COUNTS_DIFFER);
  EXPECT_EQ(prog_linkPorts(r.ctx.get(), r.handle(1), 1, 2), TORSACORE_E_GRAPH_ALIAS_TYPED);
  EXPECT_EQ(prog_linkPorts(r.ctx.get(), r.handle(1), 1, 4), 0);
  EXPECT_NE(graph_portFlags(graph_childPort(r.port(1), 4)) & GRAPH_PORT_ALIAS, 0u);
}

TEST(ProgramImage, RootRetypeRebuildsTheGraphAndRebindsTheRoot) {
  Rig r;
  ASSERT_EQ(r.bind(chain(), 1), TORSACORE_OK);
  EXPECT_EQ(g_probe.creates, 2);
  EXPECT_EQ(prog_retypeHandle(r.ctx.get(), 1, 0x5FFFFF), TORSACORE_E_PROG_MISSING);
  ASSERT_EQ(prog_retypeHandle(r.ctx.get(), 1, 0x600000), 0);  // template 1: the table's first
  EXPECT_EQ(g_probe.destroys, 2);
  EXPECT_EQ(graph_getBoundProgram(r.graph(), &r.graph()->root), r.root());
  EXPECT_EQ(r.graph()->rootSub.portCount, 4u);
  EXPECT_NE(graph_portFlags(r.port(0)) & GRAPH_PORT_BLOCK, 0u);
}

TEST(ProgramImage, TempoIsStoredAndBroadcast) {
  Rig r;
  EXPECT_EQ(prog_setTempo(r.ctx.get(), 96.0f), 0);
  EXPECT_FLOAT_EQ(r.ctx->tempo, 96.0f);
  // The tempo is stored at once, but the graph learns of it through a queued event.
  EXPECT_EQ(graph_queuedEvents(r.graph()), 1u);
}

}  // namespace

namespace {

TEST(ProgramImage, InstanceTreesNestAtMost32Deep) {
  for (uint32_t depth : {32u, 33u}) {
    SCOPED_TRACE(depth);
    // Room for 64 instances keeps the arenas from running out first: 33 levels below the root need
    // 34 records. The refusal then comes from the depth limit.
    const TorsaCore_Program_Sizes sizes{4096, 64, 64, 128, 128, 64};
    progrig::Rig r(&sizes);
    pi::Instance leaf;
    leaf.nodes = {progrig::probe()};
    pi::Instance cur = leaf;
    // Each turn wraps the tree in one more parent, so the leaf ends up depth levels below the
    // root, and 32 levels still pass.
    for (uint32_t d = 0; d < depth; ++d) {
      pi::Instance parent;
      parent.children = {cur};
      cur = parent;
    }
    pi::Writer w;
    w.root = cur;
    EXPECT_EQ(r.bind(w, r.handle(0)), depth == 32 ? TorsaCore_Result{TORSACORE_OK} : TORSACORE_E_NO_ROOM);
  }
}

}  // namespace
