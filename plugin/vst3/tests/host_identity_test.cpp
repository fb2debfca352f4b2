/*
 * Gives QvReadHostIdentity a host with a chosen name, or a context that is no host, and checks the
 * id and version it reads. A version comes back only for the names here that carry one after a
 * slash. An unrecognised name, a foreign object and null all end in id 0.
 */
#include "plugin/vst3/host_identity.h"

#include <gtest/gtest.h>

#include "platform/vst3/interface_ptr.h"
#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/memory_stream.h"

namespace {

using Steinberg::InterfacePtr;
using Steinberg::Hosting::HostApplication;

QvHostIdentity identityOf(std::u16string name) {
  // adopt takes over the reference that new created, so the count is 1 before the query and must
  // be 1 again after it.
  auto host = InterfacePtr<HostApplication>::adopt(new HostApplication(std::move(name)));
  QvHostIdentity identity = QvReadHostIdentity(host.get());
  EXPECT_EQ(host->refCount(), 1u);  // the query's reference is given back
  return identity;
}

TEST(HostIdentity, OwnStandaloneKeepsItsVersion) {
  const QvHostIdentity identity = identityOf(u"Ironwake: Vorn/1.00.0");
  EXPECT_EQ(identity.hostId, 15);
  EXPECT_STREQ(identity.hostVersion.CStr(), "1.00.0");
}

TEST(HostIdentity, OutsideHostsHaveNoVersion) {
  const QvHostIdentity identity = identityOf(u"REAPER");
  EXPECT_EQ(identity.hostId, 8);
  EXPECT_TRUE(identity.hostVersion.IsEmpty());
  EXPECT_EQ(identityOf(u"Bitwig Studio").hostId, 0);
}

TEST(HostIdentity, ANameFillingTheWholeFieldIsReadTo127Units) {
  // The kit's host writes 128 units and no terminator for a longer name.
  const QvHostIdentity identity = identityOf(u"Ironwake: Kesh/" + std::u16string(150, u'7'));
  EXPECT_EQ(identity.hostId, 13);
  // The prefix "Ironwake: Kesh/" takes 15 of the 127 units read, which leaves 112 sevens of one
  // byte each.
  EXPECT_EQ(identity.hostVersion.GetByteLength(), 112u);
}

TEST(HostIdentity, AContextThatIsNoHostApplicationIsAnyOtherHost) {
  auto notAHost = InterfacePtr<Steinberg::Hosting::MemoryStream>::adopt(new Steinberg::Hosting::MemoryStream);
  EXPECT_EQ(QvReadHostIdentity(notAHost.get()).hostId, 0);
  EXPECT_EQ(QvReadHostIdentity(nullptr).hostId, 0);
}

}  // namespace
