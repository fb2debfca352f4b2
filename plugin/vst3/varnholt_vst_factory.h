// The VST3 module's class factory: vendor "Vantrel", Unicode class records,
// and the variant's two classes, the processor component ("Audio Module
// Class", named after the variant, sub-category "Fx") and the edit
// controller (named after the variant followed by "Controller"), both with
// the plug-in version text and "VST 3.6.0".
#pragma once

#include "platform/vst3/plugin_factory.h"

namespace QvVarnholtFactory {

inline constexpr char kVendor[] = "Vantrel";
inline constexpr char kUrl[] = "https://www.vantrel.example/";
inline constexpr char kEmail[] = "mailto:support@vantrel.example";
inline constexpr char kSdkVersion[] = "VST 3.6.0";

// The process's one factory, with a reference for the caller: the first
// call makes it, later ones add a reference to it. Once the host has
// released every reference the next call makes a new one.
Steinberg::IPluginFactory* Get();

}  // namespace QvVarnholtFactory
