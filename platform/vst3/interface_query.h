// Answering queryInterface from the list of interfaces an object implements.
#pragma once

#include "platform/vst3/funknown.h"

namespace Steinberg {

// Whether an interface pointer of type I also answers for `queried`: its own
// id or that of any interface it extends.
template <class I>
bool interfaceAnswers(const TUID queried) {
  if (I::iid.matches(queried)) return true;
  if constexpr (requires { typename I::Super; }) {
    return interfaceAnswers<typename I::Super>(queried);
  } else {
    return false;
  }
}

// queryInterface for `self` implementing Interfaces, in order: the first that
// answers is handed out (so FUnknown and shared bases resolve to the first
// listed interface), with a reference added. Anything else nulls the out
// pointer and gives kNoInterface.
template <class... Interfaces, class Object>
tresult queryInterfaces(Object* self, const TUID queried, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  if (queried == nullptr) return kInvalidArgument;
  const bool found =
      ((interfaceAnswers<Interfaces>(queried) && (*obj = static_cast<Interfaces*>(self), true)) || ...);
  if (!found) return kNoInterface;
  self->addRef();
  return kResultOk;
}

}  // namespace Steinberg
