/*
 * Turns the recorded collection and descriptor into one JSON object. The effect's details come
 * from the descriptor and only its id from the collection, so the effect object is built first and
 * attached at the end if an effect was added. Lists are created as empty arrays before they are
 * filled, so an empty one prints as [] and not as null.
 */
#include "platform/aax/mock_host/describe_json.h"

#include <json/json.h>

namespace aaxhost {

namespace {

// A null map gives {}, the same as a map without properties.
Json::Value Properties(const RecordedPropertyMap* map) {
  Json::Value out(Json::objectValue);
  if (map == nullptr) return out;
  for (const auto& [property, value] : map->properties) out[std::to_string(property)] = value;
  return out;
}

}  // namespace

std::string DescribeJson(AAX_Result result, const RecordedCollection& collection,
                         const RecordedDescriptor& descriptor) {
  Json::Value root(Json::objectValue);
  root["result"] = result;
  Json::Value effect(Json::objectValue);
  effect["id"] = collection.effects.empty() ? "" : collection.effects.front().id;
  effect["names"] = Json::Value(Json::arrayValue);
  for (const std::string& name : descriptor.names) effect["names"].append(name);
  effect["categories"] = Json::Value(Json::arrayValue);
  for (uint32_t category : descriptor.categories) effect["categories"].append(category);
  effect["algorithms"] = Json::Value(Json::arrayValue);
  // There is one entry per algorithm, not per component: a component with two property maps gives
  // two entries with the same MIDI nodes, and one with none gives no entry.
  for (const RecordedComponent* component : descriptor.components) {
    for (const RecordedPropertyMap* algorithm : component->algorithms) {
      Json::Value a(Json::objectValue);
      a["properties"] = Properties(algorithm);
      a["midiNodes"] = Json::Value(Json::arrayValue);
      for (const RecordedMidiNode& node : component->midiNodes) {
        Json::Value n(Json::objectValue);
        n["field"] = node.field;
        n["type"] = static_cast<int32_t>(node.type);
        n["name"] = node.name;
        n["mask"] = node.channelMask;
        a["midiNodes"].append(n);
      }
      effect["algorithms"].append(a);
    }
  }
  effect["properties"] = Properties(descriptor.properties);
  effect["procs"] = Json::Value(Json::arrayValue);
  // Only the ids are written; the procs themselves are addresses, which mean nothing outside the
  // process.
  for (const auto& proc : descriptor.procs) effect["procs"].append(proc.first);
  root["effects"] = Json::Value(Json::arrayValue);
  // When no effect was added the list stays empty, and whatever the descriptor recorded is left
  // out.
  if (!collection.effects.empty()) root["effects"].append(effect);
  root["manufacturer"] = collection.manufacturer;
  root["packages"] = Json::Value(Json::arrayValue);
  for (const std::string& name : collection.packageNames) root["packages"].append(name);
  root["version"] = collection.packageVersion;
  Json::StreamWriterBuilder writer;
  // Empty indentation puts the whole dump on one line.
  writer["indentation"] = "";
  return Json::writeString(writer, root);
}

}  // namespace aaxhost
