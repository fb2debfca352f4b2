/*
 * Fills one effect descriptor in steps: name and category, an algorithm for each stem
 * configuration, a property map, then the two create procedures. A step that fails ends the
 * function with its own code and leaves the earlier steps in the descriptor. The names and ids
 * come from the variant's records, so the same code serves each variant. The collection is touched
 * last, when the descriptor is complete.
 */
#include "plugin/aax/effect_description.h"

#include "platform/aax/aax_monolithic_parameters.h"
#include "plugin/aax/k47_aax_editor.h"
#include "plugin/aax/k47_aax_process.h"
#include "plugin/aax/variant_aax_ids.h"
#include "plugin/core/params/variant_data.h"

namespace {

constexpr const char* kManufacturerName = "Vantrel";
constexpr uint32_t kPackageVersion = 1;
// The effect-level property the description sets; hosts give it its
// meaning.
constexpr AAX_EProperty kEffectProperty = 304;

struct StemConfiguration {
  AAX_EStemFormat input;
  AAX_EStemFormat output;
  // A pointer to the field of QvAaxIds that holds this configuration's id. It lets the table be a
  // compile-time constant although the id record is fetched at run time.
  uint32_t QvAaxIds::*typeId;
};

// The loop below describes one algorithm per row, so a further configuration needs a row here and
// an id field of its own in QvAaxIds.
constexpr StemConfiguration kConfigurations[] = {
    {AAX_eStemFormat_Mono, AAX_eStemFormat_Mono, &QvAaxIds::monoTypeId},
    {AAX_eStemFormat_Stereo, AAX_eStemFormat_Stereo, &QvAaxIds::stereoTypeId},
    {AAX_eStemFormat_Mono, AAX_eStemFormat_Stereo, &QvAaxIds::monoToStereoTypeId},
};

}  // namespace

AAX_Result GetEffectDescriptions(AAX_ICollection* collection, AAX_IEffectDescriptor* descriptor) {
  if (descriptor == nullptr) return AAX_ERROR_NULL_OBJECT;
  const QvAaxIds& ids = QvVariantAaxIds();
  const char* product = QvVariantRecord().productName;

  AAX_Result r = descriptor->AddName(product);
  if (r != AAX_SUCCESS) return r;
  r = descriptor->AddCategory(ids.category);
  if (r != AAX_SUCCESS) return r;

  for (const StemConfiguration& configuration : kConfigurations) {
    // Made anew on each pass, so nothing set for one configuration carries over to the next.
    AAX_SInstrumentSetupInfo setup;
    setup.mNeedsInputMIDI = true;
    setup.mInputMIDINodeName = product;
    setup.mInputMIDIChannelMask = 1;
    setup.mGlobalMIDINodeName = "GlobalMIDI";
    setup.mGlobalMIDIEventMask = 0xffff;
    setup.mTransportMIDINodeName = "Transport";
    setup.mUseHostGeneratedGUI = true;
    setup.mManufacturerID = ids.manufacturerId;
    setup.mProductID = ids.productId;
    // Only this id and the stem formats differ between the passes; the stereo row, for example,
    // reads ids.stereoTypeId. The manufacturer and product ids are shared.
    setup.mPluginID = ids.*configuration.typeId;
    setup.mInputStemFormat = configuration.input;
    setup.mOutputStemFormat = configuration.output;
    r = AAX_CMonolithicParameters::StaticDescribe(descriptor, setup);
    if (r != AAX_SUCCESS) return r;
  }

  AAX_IPropertyMap* properties = descriptor->NewPropertyMap();
  if (properties == nullptr) return AAX_ERROR_NULL_OBJECT;
  r = properties->AddProperty(kEffectProperty, 1);
  if (r != AAX_SUCCESS) return r;
  r = descriptor->SetProperties(properties);
  if (r != AAX_SUCCESS) return r;

  r = descriptor->AddProcPtr(&K47AAXProcess::Create, kAAX_ProcPtrID_Create_EffectParameters);
  if (r != AAX_SUCCESS) return r;
  r = descriptor->AddProcPtr(&K47AAXEditor::Create, kAAX_ProcPtrID_Create_EffectGUI);
  if (r != AAX_SUCCESS || collection == nullptr) return r;

  // The names and the version are set whatever AddEffect answers, and its answer is what the
  // caller gets.
  r = collection->AddEffect(ids.effectId, descriptor);
  collection->SetManufacturerName(kManufacturerName);
  collection->AddPackageName(product);
  collection->AddPackageName(ids.shortName);
  collection->AddPackageName(ids.shortName);
  collection->SetPackageVersion(kPackageVersion);
  return r;
}
