// The editor catalogue as the host reads it: the count, and each kind's descriptor byte for byte
// at the offsets of the 8-byte-pointer layout, built by either creation operation.
#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QString>

#include "AddOnFixture.h"
#include "DescriptorBytes.h"

namespace {

namespace at = descriptor_offsets;
using Bytes = std::vector<std::uint8_t>;

// One class identifier is expected for all kinds; they differ in numbers, texts and shortcut.
const Bytes classIdBytes = {0x44, 0x3B, 0x24, 0xE3, 0xC9, 0xE7, 0x79, 0x4A,
                            0xAB, 0x1F, 0x05, 0x38, 0xA4, 0xF2, 0xDA, 0xB1};
// The closing zero is part of the comparison: 9 bytes from offset 54 reach 62, just short of
// pageNumber16 at 64.
const Bytes typeTagBytes = {0x50, 0x54, 0x43, 0x48, 0x45, 0x44, 0x49, 0x54, 0x00};
// Eight bytes cover both limits in one comparison, limitA at 76 and limitB at 80.
const Bytes limitBytes(8, 0xFF);

using CreateOperation = EditorDescriptor* (IGenericEditorPluginInterface::*)(std::int32_t,
                                                                             HRESULT*);

// Lets each test run through either creation operation; the name goes into the test's name.
struct Creator {
    const char* name;
    CreateOperation create;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Creator.
// Failures then show the name instead of raw bytes.
void PrintTo(const Creator& creator, std::ostream* os)
{
    *os << creator.name;
}

const Creator creators[] = {
    {"Create", &IGenericEditorPluginInterface::CreateEditorDescriptor},
    {"Create2", &IGenericEditorPluginInterface::CreateEditorDescriptor2},
};

struct KindCase {
    std::int32_t kind;
    const char* title;
    const char* menuPath;
};

void PrintTo(const KindCase& kindCase, std::ostream* os)
{
    *os << "kind " << kindCase.kind;
}

// The texts are compared whole, so the space before the hyphen and the lack of one after it both
// matter.
const KindCase kinds[] = {
    {1, "Patch Editor -Input Patch", "&Windows[/]Patch Editor[/]Input Patch"},
    {2, "Patch Editor -Output Patch", "&Windows[/]Patch Editor[/]Output Patch"},
    {3, "Patch Editor -Input Insert Patch", "&Windows[/]Patch Editor[/]Input Insert Patch"},
    {4, "Patch Editor -Output Insert Patch", "&Windows[/]Patch Editor[/]Output Insert Patch"},
    {5, "Patch Editor -Direct Out Patch", "&Windows[/]Patch Editor[/]Direct Out Patch"},
    {6, "Patch Editor -Patch List", "&Windows[/]Patch Editor[/]Patch List"},
};

// Preset into every out argument, so that a code left unwritten shows.
constexpr HRESULT unwritten = 0x12345;

class CatalogueTest : public AddOnTest {
protected:
    void releaseOk(EditorDescriptor* descriptor)
    {
        EXPECT_EQ(addOn->ReleaseEditorDescriptor(descriptor), S_OK);
    }
};

TEST_F(CatalogueTest, CountIsSixWithOrWithoutOut)
{
    // The out argument is optional: a null one must not change the count.
    EXPECT_EQ(addOn->GetEditorCount(nullptr), 6);
    HRESULT result = unwritten;
    EXPECT_EQ(addOn->GetEditorCount(&result), 6);
    EXPECT_EQ(result, S_OK);
}

// Holds one descriptor for each pair of creator and kind. Two creators and six kinds make 12 runs
// of each test body.
class KindDescriptor : public CatalogueTest,
                       public ::testing::WithParamInterface<std::tuple<Creator, KindCase>> {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone. Without this check
        // the code below would go on with a null addOn.
        if (HasFatalFailure())
            return;
        const auto& [creator, kindCase] = GetParam();
        HRESULT result = unwritten;
        // The call binds tighter than ->*, so the parentheses around the member access are needed.
        descriptor = (addOn->*creator.create)(kindCase.kind, &result);
        ASSERT_NE(descriptor, nullptr);
        EXPECT_EQ(result, S_OK);
    }

    // GoogleTest runs this even when SetUp failed, so descriptor may still be null. It is released
    // before the base class gives up the add-on that must free it.
    void TearDown() override
    {
        if (descriptor)
            releaseOk(descriptor);
        CatalogueTest::TearDown();
    }

    EditorDescriptor* descriptor = nullptr;
};

TEST_P(KindDescriptor, NumbersAndTagLieAtTheirOffsets)
{
    const std::int32_t kind = std::get<1>(GetParam()).kind;
    EXPECT_EQ(bytesAt(descriptor, at::classId, 16), classIdBytes);
    EXPECT_EQ(fieldAt<std::int32_t>(descriptor, at::reserved0), 0);
    EXPECT_EQ(fieldAt<std::int32_t>(descriptor, at::reserved1), 0);
    EXPECT_EQ(fieldAt<std::int16_t>(descriptor, at::groupCode), 300);
    // The item code follows the kind: kind 1 gives 601 and kind 6 gives 606.
    EXPECT_EQ(fieldAt<std::int16_t>(descriptor, at::itemCode), 600 + kind);
    EXPECT_EQ(fieldAt<std::int16_t>(descriptor, at::revision), 1);
    EXPECT_EQ(bytesAt(descriptor, at::typeTag, typeTagBytes.size()), typeTagBytes);
    // The page number counts from 0 and is stored twice, in 16 bits at offset 64 and in 32 bits at
    // 68. Kind 3 has 2 in both.
    EXPECT_EQ(fieldAt<std::int16_t>(descriptor, at::pageNumber16), kind - 1);
    EXPECT_EQ(fieldAt<std::int32_t>(descriptor, at::pageNumber), kind - 1);
    EXPECT_EQ(fieldAt<std::int32_t>(descriptor, at::available), 1);
    EXPECT_EQ(bytesAt(descriptor, at::limitA, 8), limitBytes);
}

TEST_P(KindDescriptor, TextsAndShortcutAreTheKindsOwn)
{
    const KindCase& kindCase = std::get<1>(GetParam());
    const auto* title = fieldAt<const QString*>(descriptor, at::title);
    const auto* menuPath = fieldAt<const QString*>(descriptor, at::menuPath);
    const auto* shortcut = fieldAt<const QKeySequence*>(descriptor, at::shortcut);
    // The record holds pointers to the texts, so both are checked before they are dereferenced;
    // ASSERT ends the test here if one is null.
    ASSERT_NE(title, nullptr);
    ASSERT_NE(menuPath, nullptr);
    EXPECT_EQ(*title, QString::fromLatin1(kindCase.title));
    EXPECT_EQ(*menuPath, QString::fromLatin1(kindCase.menuPath));
    // Kind 1 alone has a shortcut; for the others the field itself must be null, not point to an
    // empty sequence.
    if (kindCase.kind == 1) {
        ASSERT_NE(shortcut, nullptr);
        EXPECT_EQ(*shortcut, QKeySequence(Qt::CTRL | Qt::Key_5));
        // The portable form does not depend on platform or language, so the text can be compared
        // as it is.
        EXPECT_EQ(shortcut->toString(QKeySequence::PortableText), QStringLiteral("Ctrl+5"));
    } else {
        EXPECT_EQ(shortcut, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, KindDescriptor,
                         ::testing::Combine(::testing::ValuesIn(creators),
                                            ::testing::ValuesIn(kinds)),
                         [](const auto& info) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores. Create2 with kind 3 becomes Create2_Kind3.
                             return std::string(std::get<0>(info.param).name) + "_Kind" +
                                    std::to_string(std::get<1>(info.param).kind);
                         });

TEST_F(CatalogueTest, KindThreeNumbersInLittleEndianBytes)
{
    EditorDescriptor* descriptor = addOn->CreateEditorDescriptor(3, nullptr);
    ASSERT_NE(descriptor, nullptr);
    // Three 16-bit fields in a row from offset 48: 300 is 0x012C, stored as 2C 01; 600 + 3 = 603
    // is 0x025B, stored as 5B 02; revision 1 is 01 00.
    EXPECT_EQ(bytesAt(descriptor, at::groupCode, 6), (Bytes{0x2C, 0x01, 0x5B, 0x02, 0x01, 0x00}));
    releaseOk(descriptor);
}

TEST_F(CatalogueTest, EachCallBuildsADescriptorOfItsOwn)
{
    // Kind 1 is used because it has all three owned objects; with another kind both shortcuts
    // would be null and compare equal.
    EditorDescriptor* first = addOn->CreateEditorDescriptor(1, nullptr);
    EditorDescriptor* second = addOn->CreateEditorDescriptor2(1, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Both descriptors are alive here, so equal addresses would mean a shared object, which the
    // two releases would free twice.
    for (std::size_t offset : {at::title, at::shortcut, at::menuPath})
        EXPECT_NE(fieldAt<void*>(first, offset), fieldAt<void*>(second, offset)) << offset;
    releaseOk(first);
    releaseOk(second);
}

class KindOutOfRange : public CatalogueTest,
                       public ::testing::WithParamInterface<std::tuple<Creator, std::int32_t>> {};

// A refused kind must give null and also write E_FAIL; the last call checks that a null out
// argument is accepted on this path too.
TEST_P(KindOutOfRange, BuildsNothingAndAnswersFail)
{
    const auto& [creator, kind] = GetParam();
    HRESULT result = unwritten;
    EXPECT_EQ((addOn->*creator.create)(kind, &result), nullptr);
    EXPECT_EQ(result, E_FAIL);
    EXPECT_EQ((addOn->*creator.create)(kind, nullptr), nullptr);
}

// 0 and 7 lie just outside the valid kinds 1 to 6; the two extremes would show a range check whose
// arithmetic overflows.
INSTANTIATE_TEST_SUITE_P(Kinds, KindOutOfRange,
                         ::testing::Combine(::testing::ValuesIn(creators),
                                            ::testing::Values(0, 7, -1, INT_MIN, INT_MAX)),
                         [](const auto& info) {
                             // A minus sign is not allowed in a test name, so -1 becomes Minus1.
                             // The value is widened before it is negated because -INT_MIN does not
                             // fit in 32 bits.
                             const std::int32_t kind = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    (kind < 0
                                         ? "Minus" + std::to_string(-static_cast<long long>(kind))
                                         : std::to_string(kind));
                         });

// Null is answered as an error, not quietly accepted.
TEST_F(CatalogueTest, ReleasingNullFails)
{
    EXPECT_EQ(addOn->ReleaseEditorDescriptor(nullptr), E_FAIL);
}

// The host may take owned objects out of a descriptor, free them itself and null the fields; the
// release then frees only what is left. Under the address sanitizer a field freed twice shows.
class PartlyEmptiedDescriptor : public CatalogueTest,
                                public ::testing::WithParamInterface<std::vector<std::size_t>> {};

// T must be the type the field really points to, since the object is deleted through it. A failed
// ASSERT leaves this function but not the calling test.
template <typename T> void takeOut(EditorDescriptor* descriptor, std::size_t offset)
{
    T* object = fieldAt<T*>(descriptor, offset);
    ASSERT_NE(object, nullptr) << offset;
    // Nulling the field tells the later release that this object is no longer the descriptor's to
    // free.
    setFieldAt<T*>(descriptor, offset, nullptr);
    delete object;
}

TEST_P(PartlyEmptiedDescriptor, IsReleasedWithoutTouchingTheNullFields)
{
    EditorDescriptor* descriptor = addOn->CreateEditorDescriptor(1, nullptr);
    ASSERT_NE(descriptor, nullptr);
    // The shortcut is a QKeySequence and the other two fields are QStrings, so the offset decides
    // which type is deleted.
    for (std::size_t offset : GetParam()) {
        if (offset == at::shortcut)
            takeOut<QKeySequence>(descriptor, offset);
        else
            takeOut<QString>(descriptor, offset);
    }
    releaseOk(descriptor);
}

// Covers each field alone, the two strings together, and all three, where the release finds no
// owned object left.
INSTANTIATE_TEST_SUITE_P(
    Fields, PartlyEmptiedDescriptor,
    ::testing::Values(std::vector<std::size_t>{at::title}, std::vector<std::size_t>{at::shortcut},
                      std::vector<std::size_t>{at::menuPath},
                      std::vector<std::size_t>{at::title, at::menuPath},
                      std::vector<std::size_t>{at::title, at::shortcut, at::menuPath}),
    [](const auto& info) {
        // Names are joined in list order: title and menuPath give TitleMenuPath.
        std::string name;
        for (std::size_t offset : info.param)
            name += offset == at::title      ? "Title"
                    : offset == at::shortcut ? "Shortcut"
                                             : "MenuPath";
        return name;
    });

} // namespace
