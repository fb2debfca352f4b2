/*
 * Walks the parameter manager by index and asks each parameter for its description, range and
 * sample texts, then adds the effect's bypass id. The output follows the manager's order, on a
 * single line.
 */
#include "platform/aax/mock_host/parameter_dump.h"

#include <json/json.h>

namespace aaxhost {

std::string ParameterDumpJson(AAX_CMonolithicParameters& effect) {
  AAX_CParameterManager& manager = effect.Parameters();
  Json::Value list(Json::arrayValue);
  for (int32_t i = 0; i < manager.NumParameters(); ++i) {
    const AAX_IParameter& p = *manager.GetParameter(i);
    Json::Value entry(Json::objectValue);
    entry["id"] = p.Identifier();
    entry["name"] = p.Name().Get();
    int32_t whole = 0;
    // Only the success of the call matters: a parameter that can answer as an integer is an "int",
    // and the number itself is dropped.
    entry["valueType"] = p.GetValueAsInt32(&whole) ? "int" : "float";
    entry["type"] = static_cast<int32_t>(p.GetType());
    entry["steps"] = p.GetNumberOfSteps();
    entry["min"] = p.GetMinimumReal();
    entry["max"] = p.GetMaximumReal();
    entry["default"] = p.GetNormalizedDefaultValue();
    entry["normalized"] = p.GetNormalizedValue();
    Json::Value texts(Json::arrayValue);
    for (double at : {0.0, 0.25, 0.5, 0.75, 1.0}) {
      AAX_CString text;
      // A failed conversion still appends an empty text, so the third entry always belongs to 0.5.
      texts.append(p.GetValueStringFromNormalized(at, 127, &text) ? text.Get() : "");
    }
    entry["texts"] = texts;
    list.append(entry);
  }
  Json::Value root(Json::objectValue);
  root["parameters"] = list;
  AAX_CString bypass;
  effect.GetMasterBypassParameter(&bypass);
  root["masterBypass"] = bypass.Get();
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  return Json::writeString(writer, root);
}

}  // namespace aaxhost
