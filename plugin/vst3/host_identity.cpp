/*
 * Reads the host's name once and classifies it; a failed step returns the default identity, so
 * callers get id 0 rather than an error.
 */
#include "plugin/vst3/host_identity.h"

#include "platform/vst3/host_application.h"
#include "platform/vst3/interface_ptr.h"
#include "plugin/vst3/host_identification.h"

QvHostIdentity QvReadHostIdentity(Steinberg::FUnknown* context) {
  QvHostIdentity identity;
  auto host = Steinberg::InterfacePtr<Steinberg::Vst::IHostApplication>::queryFrom(context);
  if (!host) return identity;
  Steinberg::Vst::String128 name = {};
  if (host->getName(name) != Steinberg::kResultOk) return identity;
  // Ends the name inside the array even if the host filled all 128 units.
  name[127] = 0;
  identity.hostId = QvIdentifyHost(name);
  if (QvHostId::IsOwnStandalone(identity.hostId)) identity.hostVersion = QvParseStandaloneHostVersion(name);
  return identity;
}
