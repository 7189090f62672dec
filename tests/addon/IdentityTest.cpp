// Identity and lifetime of the add-on as the host sees it: the factory's reference, AddRef and
// Release, interface queries, the identifiers' bytes and the operations with fixed answers.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <QWidget>

#include "AddOnFixture.h"
#include "hostkit/RecordingComponentHost.h"

namespace {

using Bytes = std::array<std::uint8_t, 16>;

// The identifiers as they lie in memory (Windows GUID layout).
constexpr Bytes pluginInterfaceBytes = {0x4E, 0xB2, 0x5C, 0x6E, 0xBB, 0xA0, 0x0D, 0x40,
                                        0x9B, 0x75, 0x04, 0x23, 0x34, 0xA0, 0xC7, 0x6A};
// The first three groups are zero here, so this identifier can't show a byte order mistake in
// them; pluginInterfaceBytes does. Its last eight bytes lie in the order they are written.
constexpr Bytes unknownBytes = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};

// Copies the sixteen bytes as they stand, with no swapping, so a test passes the add-on exactly
// the memory listed above.
Guid guidFromBytes(const Bytes& bytes)
{
    Guid guid;
    std::memcpy(guid.bytes(), bytes.data(), bytes.size());
    return guid;
}

Bytes bytesOf(const Guid& guid)
{
    Bytes bytes;
    std::memcpy(bytes.data(), guid.bytes(), bytes.size());
    return bytes;
}

// Takes its Guid by value, so the caller's identifier stays intact. Only the lowest bit changes:
// for pluginInterface, index 15 turns 0x6A into 0x6B. The index must be 0 to 15.
Guid withByteFlipped(Guid guid, int index)
{
    guid.bytes()[index] ^= 0x01;
    return guid;
}

// A non-null marker that is only compared, never dereferenced. An out-pointer preset to it tells a
// null that was written from a variable nobody wrote to.
void* const untouched = reinterpret_cast<void*>(std::uintptr_t{0x5A5A5A5A});

// Lifetime

TEST(AddOnLifetime, FactoryReferenceCountsUpAndDownAndTheLastReleaseDeletes)
{
    Ardo5Factory factory = LoadedModule::instance().factory();
    ASSERT_NE(factory, nullptr) << LoadedModule::instance().error();
    IGenericEditorPluginInterface* addOn = factory();
    ASSERT_NE(addOn, nullptr);

    // Both operations answer the count after the change: the factory's reference is 1, so the
    // first AddRef gives 2.
    EXPECT_EQ(addOn->AddRef(), 2);
    EXPECT_EQ(addOn->Release(), 1);
    EXPECT_EQ(addOn->AddRef(), 2);
    EXPECT_EQ(addOn->AddRef(), 3);
    EXPECT_EQ(addOn->Release(), 2);
    EXPECT_EQ(addOn->Release(), 1);
    // The object is gone now; under the address sanitizer a missing delete shows as a leak.
    EXPECT_EQ(addOn->Release(), 0);
}

TEST(AddOnLifetime, EveryFactoryCallMakesAnObjectOfItsOwn)
{
    Ardo5Factory factory = LoadedModule::instance().factory();
    ASSERT_NE(factory, nullptr) << LoadedModule::instance().error();
    IGenericEditorPluginInterface* first = factory();
    IGenericEditorPluginInterface* second = factory();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);

    // The calls on the two objects are interleaved: with one count shared between them, second
    // could not reach 0 while first still holds two references.
    EXPECT_EQ(first->AddRef(), 2);
    EXPECT_EQ(second->Release(), 0);
    EXPECT_EQ(first->Release(), 1);
    EXPECT_EQ(first->Release(), 0);
}

// Interface query

struct AcceptedCase {
    const char* name;
    Bytes iid;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// AcceptedCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const AcceptedCase& accepted, std::ostream* os)
{
    *os << accepted.name;
}

class AcceptedInterface : public AddOnTest, public ::testing::WithParamInterface<AcceptedCase> {};

TEST_P(AcceptedInterface, AnswersWithTheObjectItselfAndOneMoreReference)
{
    const Guid iid = guidFromBytes(GetParam().iid);
    void* out = untouched;

    EXPECT_EQ(addOn->QueryInterface(&iid, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(addOn));
    EXPECT_EQ(useCount(), 2);

    // The second query starts with out already holding the object and must still count. The two
    // Releases then bring 3 back to 1, which the fixture's tear-down needs to reach 0.
    EXPECT_EQ(addOn->QueryInterface(&iid, &out), S_OK);
    EXPECT_EQ(useCount(), 3);
    EXPECT_EQ(addOn->Release(), 2);
    EXPECT_EQ(addOn->Release(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothIdentifiers, AcceptedInterface,
                         ::testing::Values(AcceptedCase{"IUnknown", unknownBytes},
                                           AcceptedCase{"PluginInterface", pluginInterfaceBytes}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    Guid iid;
};

void PrintTo(const RefusedCase& refused, std::ostream* os)
{
    *os << refused.iid.toString();
}

class RefusedInterface : public AddOnTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedInterface, AnswersNoInterfaceWithNullAndTheCountUnchanged)
{
    void* out = untouched;
    EXPECT_EQ(addOn->QueryInterface(&GetParam().iid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(useCount(), 1);
}

// Const and not constexpr, because guidFromBytes fills the Guid with memcpy.
const Guid pluginInterface = guidFromBytes(pluginInterfaceBytes);
const Guid unknown = guidFromBytes(unknownBytes);

// The flipped bytes are the first, the last and the one that opens the second half, so a
// comparison that stops early or reads only one half accepts at least one of them. The names
// become parts of test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    NearMisses, RefusedInterface,
    ::testing::Values(RefusedCase{"PluginLastByte", withByteFlipped(pluginInterface, 15)},
                      RefusedCase{"PluginFirstByte", withByteFlipped(pluginInterface, 0)},
                      RefusedCase{"PluginByte8", withByteFlipped(pluginInterface, 8)},
                      RefusedCase{"UnknownLastByte", withByteFlipped(unknown, 15)},
                      RefusedCase{"UnknownFirstByte", withByteFlipped(unknown, 0)},
                      RefusedCase{"UnknownByte8", withByteFlipped(unknown, 8)},
                      RefusedCase{"AllZero", Guid()}),
    [](const auto& info) { return std::string(info.param.name); });

// As COM has it, a failure leaves null in an out-pointer there is; no reference is taken.
TEST_F(AddOnTest, NullIdentifierOrNullOutAnswersEPointerAndTakesNoReference)
{
    void* out = untouched;
    // Checking the identifier first must not skip clearing out.
    EXPECT_EQ(addOn->QueryInterface(nullptr, &out), E_POINTER);
    EXPECT_EQ(out, nullptr);
    // Both identifiers are ones the add-on accepts, so only the null out-pointer can cause the
    // refusal.
    EXPECT_EQ(addOn->QueryInterface(&pluginInterface, nullptr), E_POINTER);
    EXPECT_EQ(addOn->QueryInterface(&unknown, nullptr), E_POINTER);
    EXPECT_EQ(addOn->QueryInterface(nullptr, nullptr), E_POINTER);
    EXPECT_EQ(useCount(), 1);
}

// Identifiers

TEST(InterfaceIdentifiers, LieInMemoryInTheWindowsLayout)
{
    EXPECT_EQ(bytesOf(IID_IGenericEditorPluginInterface), pluginInterfaceBytes);
    EXPECT_EQ(bytesOf(IID_IUnknown), unknownBytes);
}

TEST(InterfaceIdentifiers, ReadInTheRegistryForm)
{
    // The first three groups are little-endian in memory: 4E B2 5C 6E reads as 6E5CB24E, BB A0 as
    // A0BB and 0D 40 as 400D. The last eight bytes read in memory order.
    EXPECT_EQ(IID_IGenericEditorPluginInterface.toString(),
              "{6E5CB24E-A0BB-400D-9B75-042334A0C76A}");
    EXPECT_EQ(IID_IUnknown.toString(), "{00000000-0000-0000-C000-000000000046}");
    EXPECT_EQ(pluginInterface, IID_IGenericEditorPluginInterface);
    EXPECT_NE(withByteFlipped(pluginInterface, 15), IID_IGenericEditorPluginInterface);
}

// Setup and the operations with fixed answers

TEST_F(AddOnTest, InitializeStoresTheLastHostGivenAndAlwaysSucceeds)
{
    // Declared before the windows, so the hosts are destroyed after them.
    RecordingComponentHost first;
    RecordingComponentHost second;
    EXPECT_EQ(addOn->Initialize(0, nullptr), S_OK);
    EXPECT_EQ(addOn->Initialize(0, &first), S_OK);
    EXPECT_EQ(addOn->Initialize(-1, &second), S_OK);
    // The add-on keeps the host without calling it or counting a reference.
    EXPECT_TRUE(first.calls.empty());
    EXPECT_TRUE(second.calls.empty());
    EXPECT_EQ(useCount(), 1);

    // A window made now asks the stored host, the second, for its first page's content (kind 0
    // shows page 0 during the call; with no dispatcher the window's own request is dropped).
    HRESULT result = E_FAIL;
    std::unique_ptr<QWidget> window(addOn->CreateEditorWindow(1, &result));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(addOn->ShowEditorPage(window.get(), 0), S_OK);
    EXPECT_TRUE(first.calls.empty());
    EXPECT_EQ(second.createCount(), 1);

    // This also leaves the add-on without a pointer to the local hosts when the test ends.
    EXPECT_EQ(addOn->Initialize(0, nullptr), S_OK);
    std::unique_ptr<QWidget> hostless(addOn->CreateEditorWindow(1, &result));
    ASSERT_NE(hostless, nullptr);
    EXPECT_EQ(addOn->ShowEditorPage(hostless.get(), 0), S_OK);
    // The 1 is the first window's request; that window is still alive, so its host is not
    // forgotten, only not handed to the new window.
    EXPECT_EQ(second.createCount(), 1) << "a window made after Initialize(null) asked a host";
}

class FixedAnswers : public AddOnTest, public ::testing::WithParamInterface<std::intptr_t> {};

TEST_P(FixedAnswers, DoNotDependOnTheArgumentAndChangeNothing)
{
    const std::intptr_t word = GetParam();
    EXPECT_EQ(addOn->UnsupportedRequest(word), E_NOTIMPL);
    EXPECT_EQ(addOn->IgnoredNotification(word), S_OK);
    EXPECT_EQ(addOn->FinalConstruct(), S_OK);
    EXPECT_EQ(addOn->Initialize(word, nullptr), S_OK);
    EXPECT_EQ(useCount(), 1);
}

// The last value needs more than 32 bits, and its braces refuse narrowing, so this compiles only
// where intptr_t is 64 bits wide.
INSTANTIATE_TEST_SUITE_P(Words, FixedAnswers,
                         ::testing::Values(std::intptr_t{0}, std::intptr_t{1}, std::intptr_t{-1},
                                           INTPTR_MIN, INTPTR_MAX, std::intptr_t{0x7FFF12345678}));

} // namespace
