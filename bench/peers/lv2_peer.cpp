/*
 * Finds an LV2 plug-in through lilv, instantiates it and plays audio through it one block at a
 * time. Open looks the plug-in up and hands an empty peer to Setup, which fills it; when Setup
 * fails, the peer is destroyed and only the reason comes back. Each Run rewrites the atom buffers,
 * connects the caller's audio, runs the plug-in and then hands over the worker's answers, which
 * ScheduleWork and Respond queued during the run. The plug-in is given pointers into both the peer
 * and its Lv2World, so the world must outlive every peer opened on it.
 */
#include "bench/peers/lv2_peer.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/parameters/parameters.h>

#include <dlfcn.h>

#include <cmath>
#include <cstring>

namespace {

constexpr size_t kAtomBytes = 8192;

bool Is(const LilvPlugin* plugin, const LilvPort* port, LilvNode* kind) {
  return lilv_port_is_a(plugin, port, kind);
}

}  // namespace

Lv2World::Lv2World() : world_(lilv_world_new()) {
  lilv_world_load_all(world_);
  // The handles carry this object's address into plug-ins, so the world must stay where it was
  // constructed.
  map_.handle = this;
  map_.map = [](LV2_URID_Map_Handle h, const char* uri) { return static_cast<Lv2World*>(h)->Map(uri); };
  unmap_.handle = this;
  unmap_.unmap = [](LV2_URID_Unmap_Handle h, LV2_URID u) { return static_cast<Lv2World*>(h)->Unmap(u); };
}

Lv2World::~Lv2World() { lilv_world_free(world_); }

// A URID is the string's position plus one: the first URI mapped gets 1, and 0 is left to mean
// failure. Entries are not removed or reordered, so a number handed out keeps its meaning.
LV2_URID Lv2World::Map(const char* uri) {
  if (uri == nullptr) return 0;
  std::lock_guard<std::mutex> hold(lock_);
  for (size_t i = 0; i < uris_.size(); ++i) {
    if (*uris_[i] == uri) return static_cast<LV2_URID>(i + 1);
  }
  // Each string has its own allocation, so a pointer Unmap returned stays valid when the vector
  // grows.
  uris_.push_back(std::make_unique<std::string>(uri));
  return static_cast<LV2_URID>(uris_.size());
}

const char* Lv2World::Unmap(LV2_URID urid) {
  std::lock_guard<std::mutex> hold(lock_);
  return urid >= 1 && urid <= uris_.size() ? uris_[urid - 1]->c_str() : nullptr;
}

std::unique_ptr<Lv2Peer> Lv2Peer::Open(Lv2World& world, const std::string& uri, double rate, uint32_t block,
                                       std::string& why) {
  LilvNode* node = lilv_new_uri(world.world(), uri.c_str());
  const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world.world()), node);
  lilv_node_free(node);
  if (plugin == nullptr) {
    why = "not installed";
    return nullptr;
  }
  std::unique_ptr<Lv2Peer> peer(new Lv2Peer());
  if (!peer->Setup(world, plugin, rate, block, why)) return nullptr;
  return peer;
}

bool Lv2Peer::Setup(Lv2World& world, const LilvPlugin* plugin, double rate, uint32_t block, std::string& why) {
  LilvWorld* w = world.world();
  LilvNode* pluginName = lilv_plugin_get_name(plugin);
  // The URI node belongs to the plug-in and is not freed; the name node is the caller's to free.
  name_ = pluginName != nullptr ? lilv_node_as_string(pluginName) : lilv_node_as_uri(lilv_plugin_get_uri(plugin));
  lilv_node_free(pluginName);

  // Kept in members because the options below hold their addresses, which the plug-in may read
  // after Setup returns.
  blockLength_ = static_cast<int32_t>(block);
  sampleRate_ = static_cast<float>(rate);
  atomSequence_ = world.Map(LV2_ATOM__Sequence);
  atomChunk_ = world.Map(LV2_ATOM__Chunk);
  const LV2_URID atomInt = world.Map(LV2_ATOM__Int);
  const LV2_URID atomFloat = world.Map(LV2_ATOM__Float);
  // Every block has the same length.
  options_ = {
      {LV2_OPTIONS_INSTANCE, 0, world.Map(LV2_BUF_SIZE__minBlockLength), sizeof(int32_t), atomInt, &blockLength_},
      {LV2_OPTIONS_INSTANCE, 0, world.Map(LV2_BUF_SIZE__maxBlockLength), sizeof(int32_t), atomInt, &blockLength_},
      {LV2_OPTIONS_INSTANCE, 0, world.Map(LV2_BUF_SIZE__nominalBlockLength), sizeof(int32_t), atomInt,
       &blockLength_},
      {LV2_OPTIONS_INSTANCE, 0, world.Map(LV2_PARAMETERS__sampleRate), sizeof(float), atomFloat, &sampleRate_},
      {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
  };
  schedule_.handle = this;
  schedule_.schedule_work = &Lv2Peer::ScheduleWork;
  // The entries with null data say all they have to say by being present.
  featureStore_ = {
      {LV2_URID__map, world.map()},
      {LV2_URID__unmap, world.unmap()},
      {LV2_WORKER__schedule, &schedule_},
      {LV2_OPTIONS__options, options_.data()},
      {LV2_BUF_SIZE__boundedBlockLength, nullptr},
      {LV2_BUF_SIZE__fixedBlockLength, nullptr},
      {LV2_CORE__hardRTCapable, nullptr},
  };
  // These point into featureStore_, which must not grow from here on. The list ends with a null
  // pointer, as LV2 requires.
  for (const LV2_Feature& f : featureStore_) features_.push_back(&f);
  features_.push_back(nullptr);

  LilvNodes* required = lilv_plugin_get_required_features(plugin);
  LILV_FOREACH(nodes, i, required) {
    const char* feature = lilv_node_as_uri(lilv_nodes_get(required, i));
    bool known = false;
    for (const LV2_Feature& f : featureStore_) known = known || std::strcmp(f.URI, feature) == 0;
    if (!known) {
      // Copied into why before the nodes are freed, since feature points into them.
      why = std::string("needs the feature ") + feature;
      lilv_nodes_free(required);
      return false;
    }
  }
  lilv_nodes_free(required);

  LilvNode* audio = lilv_new_uri(w, LV2_CORE__AudioPort);
  LilvNode* control = lilv_new_uri(w, LV2_CORE__ControlPort);
  LilvNode* atom = lilv_new_uri(w, LV2_ATOM__AtomPort);
  LilvNode* input = lilv_new_uri(w, LV2_CORE__InputPort);
  LilvNode* optional = lilv_new_uri(w, LV2_CORE__connectionOptional);
  const uint32_t ports = lilv_plugin_get_num_ports(plugin);
  controls_.assign(ports, 0.0f);
  // A port without a default leaves NaN here, which becomes 0 in controls_.
  std::vector<float> defaults(ports, NAN);
  lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
  bool fed = true;
  // A port that cannot be fed ends the loop through the flag instead of returning, so the nodes
  // made above are freed on both paths.
  for (uint32_t p = 0; p < ports && fed; ++p) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
    const bool in = Is(plugin, port, input);
    if (Is(plugin, port, audio)) {
      (in ? audioIn_ : audioOut_).push_back(p);
    } else if (Is(plugin, port, control)) {
      controls_[p] = std::isnan(defaults[p]) ? 0.0f : defaults[p];
    } else if (Is(plugin, port, atom)) {
      atoms_.push_back({p, in, std::vector<uint64_t>(kAtomBytes / sizeof(uint64_t))});
    } else if (!lilv_port_has_property(plugin, port, optional)) {
      why = std::string("has the port ") + lilv_node_as_string(lilv_port_get_symbol(plugin, port)) +
            " of a kind this host cannot feed";
      fed = false;
    }
  }
  for (LilvNode* n : {audio, control, atom, input, optional}) lilv_node_free(n);
  if (!fed) return false;

  // The plug-in's code stays mapped until the process ends: what it leaves
  // behind at exit is then reported under its own name, and its static
  // destructors run after the host is gone, as they would in a host that
  // never unloads.
  const LilvNode* library = lilv_plugin_get_library_uri(plugin);
  char* path = library != nullptr ? lilv_file_uri_parse(lilv_node_as_uri(library), nullptr) : nullptr;
  if (path != nullptr) {
    // Closing the handle gives up only this reference; RTLD_NODELETE keeps the library mapped. A
    // failed dlopen is passed over, and the instantiation below decides.
    if (void* kept = dlopen(path, RTLD_NOW | RTLD_NODELETE)) dlclose(kept);
    lilv_free(path);
  }
  // worker_ is still null here, so work scheduled from inside instantiation is refused by
  // ScheduleWork.
  instance_ = lilv_plugin_instantiate(plugin, rate, features_.data());
  if (instance_ == nullptr) {
    why = "failed to instantiate";
    return false;
  }
  LilvNode* workerInterface = lilv_new_uri(w, LV2_WORKER__interface);
  if (lilv_plugin_has_extension_data(plugin, workerInterface)) {
    worker_ = static_cast<const LV2_Worker_Interface*>(lilv_instance_get_extension_data(instance_, LV2_WORKER__interface));
  }
  lilv_node_free(workerInterface);
  // controls_ has its final size, so these addresses hold. Atom ports are connected again on the
  // next line, replacing this first connection, and audio ports in each Run.
  for (uint32_t p = 0; p < ports; ++p) lilv_instance_connect_port(instance_, p, &controls_[p]);
  for (AtomPort& a : atoms_) lilv_instance_connect_port(instance_, a.index, a.buffer.data());
  lilv_instance_activate(instance_);
  return true;
}

Lv2Peer::~Lv2Peer() {
  // Null when Setup failed before or at instantiation; otherwise the instance was also activated.
  if (instance_ == nullptr) return;
  lilv_instance_deactivate(instance_);
  lilv_instance_free(instance_);
}

// Needed before every run: an output atom's size tells the plug-in its capacity, and the plug-in
// overwrites it with what it wrote. Sizes leave out the 8-byte atom header, so an output offers
// 8192 - 8 = 8184 bytes and an empty input sequence counts 8, its body alone.
void Lv2Peer::ResetAtoms() {
  for (AtomPort& a : atoms_) {
    auto* sequence = reinterpret_cast<LV2_Atom_Sequence*>(a.buffer.data());
    if (a.input) {
      // An empty sequence: nothing to tell the plug-in.
      sequence->atom.size = sizeof(LV2_Atom_Sequence_Body);
      sequence->atom.type = atomSequence_;
      sequence->body.unit = 0;
      sequence->body.pad = 0;
    } else {
      // Room for the plug-in to write into.
      sequence->atom.size = static_cast<uint32_t>(kAtomBytes - sizeof(LV2_Atom));
      sequence->atom.type = atomChunk_;
    }
  }
}

void Lv2Peer::Run(const float* const* in, float* const* out, uint32_t frames) {
  ResetAtoms();
  for (size_t i = 0; i < audioIn_.size(); ++i) {
    lilv_instance_connect_port(instance_, audioIn_[i], const_cast<float*>(in[i]));
  }
  for (size_t i = 0; i < audioOut_.size(); ++i) lilv_instance_connect_port(instance_, audioOut_[i], out[i]);
  lilv_instance_run(instance_, frames);
  if (worker_ == nullptr) return;
  // The answers of the work done during the run, in the order given, then
  // the end of the cycle.
  for (size_t i = 0; i < responses_.size(); ++i) {
    // A copy, because work_response may schedule more work, whose answer is appended to responses_
    // and may move its elements. The loop rereads the size, so such an answer is delivered in this
    // same cycle.
    const std::vector<uint8_t> response = responses_[i];
    if (worker_->work_response != nullptr) {
      worker_->work_response(lilv_instance_get_handle(instance_), static_cast<uint32_t>(response.size()),
                             response.data());
    }
  }
  responses_.clear();
  if (worker_->end_run != nullptr) worker_->end_run(lilv_instance_get_handle(instance_));
}

LV2_Worker_Status Lv2Peer::ScheduleWork(LV2_Worker_Schedule_Handle handle, uint32_t size, const void* data) {
  auto* self = static_cast<Lv2Peer*>(handle);
  // Reached when the plug-in offers no worker interface, or before Setup has fetched it.
  if (self->worker_ == nullptr || self->worker_->work == nullptr) return LV2_WORKER_ERR_UNKNOWN;
  return self->worker_->work(lilv_instance_get_handle(self->instance_), &Lv2Peer::Respond, self, size, data);
}

LV2_Worker_Status Lv2Peer::Respond(LV2_Worker_Respond_Handle handle, uint32_t size, const void* data) {
  auto* self = static_cast<Lv2Peer*>(handle);
  const auto* bytes = static_cast<const uint8_t*>(data);
  // Copied, since the plug-in's data need only last for this call; Run delivers it later.
  self->responses_.emplace_back(bytes, bytes + size);
  return LV2_WORKER_SUCCESS;
}
