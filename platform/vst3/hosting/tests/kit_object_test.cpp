/*
 * Exercises the reference counting and interface queries that the host's objects share, with a
 * stream, an attribute list and the host application as samples. A successful query adds a
 * reference the caller must give back, while a refused one clears the out pointer and leaves the
 * count alone. InterfacePtr is checked against the same counts, and the host application for what
 * it agrees to create and how it fills in its name.
 */
#include <gtest/gtest.h>

#include "platform/vst3/interface_ptr.h"
#include "platform/vst3/hosting/attribute_list.h"
#include "platform/vst3/hosting/host_application.h"
#include "platform/vst3/hosting/memory_stream.h"

namespace Steinberg::Hosting {
namespace {

TEST(KitObject, ForeignInterfaceGivesNoInterfaceAndNullsThePointer) {
  auto stream = InterfacePtr<MemoryStream>::adopt(new MemoryStream);
  void* obj = &stream;  // anything but null, to see it cleared
  EXPECT_EQ(stream->queryInterface(Vst::IAttributeList::iid.data(), &obj), kNoInterface);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(stream->refCount(), 1u);
}

TEST(KitObject, NullIdOrOutPointerIsRefused) {
  auto stream = InterfacePtr<MemoryStream>::adopt(new MemoryStream);
  void* obj = &stream;
  EXPECT_EQ(stream->queryInterface(nullptr, &obj), kInvalidArgument);
  // The out pointer is cleared before the id is looked at, so a null id leaves no stale pointer
  // behind.
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(stream->queryInterface(IBStream::iid.data(), nullptr), kInvalidArgument);
  EXPECT_EQ(stream->refCount(), 1u);
}

TEST(KitObject, OwnAndRootInterfacesGiveTheSameObjectWithAReference) {
  // Held as a raw pointer so that the references can be counted and released by hand.
  auto* stream = new MemoryStream;
  void* asStream = nullptr;
  void* asUnknown = nullptr;
  ASSERT_EQ(stream->queryInterface(IBStream::iid.data(), &asStream), kResultOk);
  ASSERT_EQ(stream->queryInterface(FUnknown::iid.data(), &asUnknown), kResultOk);
  EXPECT_EQ(asStream, static_cast<IBStream*>(stream));
  EXPECT_EQ(asUnknown, static_cast<FUnknown*>(stream));
  // One from creation and one from each of the two queries.
  EXPECT_EQ(stream->refCount(), 3u);
  EXPECT_EQ(stream->release(), 2u);
  EXPECT_EQ(stream->release(), 1u);
  EXPECT_EQ(stream->addRef(), 2u);
  EXPECT_EQ(stream->release(), 1u);
  // The last release deletes the stream, so nothing may touch it after this line.
  EXPECT_EQ(stream->release(), 0u);  // deleted: the leak checker sees the rest
}

TEST(KitObject, InterfacePtrQueriesSharesAndReleases) {
  auto* list = new AttributeList;
  {
    auto asList = InterfacePtr<Vst::IAttributeList>::queryFrom(list);
    ASSERT_TRUE(asList);
    auto copy = asList;
    auto shared = InterfacePtr<Vst::IAttributeList>::share(list);
    // The creation reference plus asList, copy and shared.
    EXPECT_EQ(list->refCount(), 4u);
    // A failed query leaves the holder empty and takes no reference that would need releasing.
    auto none = InterfacePtr<IBStream>::queryFrom(list);
    EXPECT_FALSE(none);
    EXPECT_FALSE(InterfacePtr<IBStream>::queryFrom(nullptr));
  }
  // The three holders released theirs at the end of the scope, and the creation reference is still
  // the test's to give back.
  EXPECT_EQ(list->refCount(), 1u);
  list->release();
}

TEST(KitObject, HostApplicationMakesMessagesAndListsOnly) {
  auto host = InterfacePtr<HostApplication>::adopt(new HostApplication(u"Kit"));
  InterfacePtr<Vst::IMessage> message;
  ASSERT_EQ(host->createInstance(const_cast<char*>(Vst::IMessage::iid.data()),
                                 const_cast<char*>(Vst::IMessage::iid.data()), message.out()),
            kResultOk);
  ASSERT_TRUE(message);
  // A new message has no id at all, which is null and not an empty string.
  EXPECT_EQ(message->getMessageID(), nullptr);
  message->setMessageID("Request_HostId");
  EXPECT_STREQ(message->getMessageID(), "Request_HostId");
  ASSERT_NE(message->getAttributes(), nullptr);

  InterfacePtr<Vst::IAttributeList> list;
  EXPECT_EQ(host->createInstance(const_cast<char*>(Vst::IAttributeList::iid.data()),
                                 const_cast<char*>(Vst::IAttributeList::iid.data()), list.out()),
            kResultOk);
  EXPECT_TRUE(list);

  // Starts as something other than null so that the clearing can be seen.
  void* obj = &host;
  EXPECT_EQ(host->createInstance(const_cast<char*>(IBStream::iid.data()), const_cast<char*>(IBStream::iid.data()),
                                 &obj),
            kResultFalse);
  EXPECT_EQ(obj, nullptr);
  // A message asked for as a list: not made.
  obj = &host;
  EXPECT_EQ(host->createInstance(const_cast<char*>(Vst::IMessage::iid.data()),
                                 const_cast<char*>(Vst::IAttributeList::iid.data()), &obj),
            kNoInterface);
  EXPECT_EQ(obj, nullptr);
  host->refuseCreation(true);
  EXPECT_EQ(host->createInstance(const_cast<char*>(Vst::IMessage::iid.data()),
                                 const_cast<char*>(Vst::IMessage::iid.data()), message.out()),
            kOutOfMemory);
  // out() released the earlier message before the call, so a refused creation leaves the holder
  // empty and not holding the old object.
  EXPECT_FALSE(message);
  // The message and the list count; the three refused calls do not.
  EXPECT_EQ(host->createdCount(), 2);
}

TEST(KitObject, HostApplicationNameIsTerminatedUnlessItFillsTheField) {
  auto host = InterfacePtr<HostApplication>::adopt(new HostApplication(u"REAPER"));
  Vst::String128 name;
  std::fill(std::begin(name), std::end(name), u'#');
  ASSERT_EQ(host->getName(name), kResultOk);
  EXPECT_EQ(std::u16string(name), u"REAPER");

  // Longer than the 128 units of the field, so the name is cut and fills it to the last unit. With
  // no terminator, the array must not be read as a string here, hence the checks on single units.
  host->setName(std::u16string(200, u'x'));
  std::fill(std::begin(name), std::end(name), u'#');
  ASSERT_EQ(host->getName(name), kResultOk);
  EXPECT_EQ(name[0], u'x');
  EXPECT_EQ(name[127], u'x');
}

TEST(KitObject, ContextOffersAComponentHandlerOnlyWhenGiven) {
  auto host = InterfacePtr<HostApplication>::adopt(new HostApplication);
  EXPECT_FALSE(InterfacePtr<Vst::IComponentHandler>::queryFrom(host.get()));
}

}  // namespace
}  // namespace Steinberg::Hosting
