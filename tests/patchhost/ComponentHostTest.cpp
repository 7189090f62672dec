#include <gtest/gtest.h>

#include <memory>
#include <new>

#include <QLabel>
#include <QTableWidget>
#include <QTreeWidget>

#include "hostkit/LoadedModule.h"
#include "patchhost/AddOnSession.h"
#include "patchhost/ComponentHost.h"

namespace {

struct PageClass {
    Guid classId;
    const char* heading;
    // Counts the top-level items where isList is set, and the table's rows otherwise.
    int rows;
    bool isList;
};

const PageClass pageClasses[] = {
    {Guid(0x9685401C, 0x26EC, 0x4E11, 0x9E, 0x8C, 0x89, 0x92, 0xB2, 0x98, 0x98, 0x4F),
     "INPUT PATCH", 32, false},
    {Guid(0xB64E22E7, 0x5004, 0x4657, 0xB3, 0x93, 0x2A, 0x82, 0x4D, 0x1B, 0x36, 0xE4),
     "OUTPUT PATCH", 24, false},
    {Guid(0x3F5455D4, 0x9D40, 0x4322, 0xBA, 0x87, 0xF8, 0xA5, 0x9D, 0xD2, 0x5B, 0x03),
     "INPUT INSERT PATCH", 32, false},
    {Guid(0xFBAA4A47, 0x502F, 0x4D8D, 0x91, 0x9F, 0x36, 0x9E, 0x1B, 0x12, 0xD8, 0x50),
     "OUTPUT INSERT PATCH", 24, false},
    {Guid(0x5ECEF38A, 0x3EAD, 0x4567, 0xB9, 0x6E, 0xD9, 0xC1, 0xC6, 0x52, 0x63, 0x5F),
     "DIRECT OUT PATCH", 32, false},
    {Guid(0x27CE54AF, 0x193B, 0x40FD, 0xBD, 0xE0, 0xEC, 0x7B, 0x14, 0x9F, 0x59, 0x06), "PATCH LIST",
     12, true},
};

TEST(PatchHostComponents, EachPageClassGivesItsHeadingAndAViewOfItsRows)
{
    for (const PageClass& page : pageClasses) {
        SCOPED_TRACE(page.heading);
        ComponentHost host;
        QWidget* made = nullptr;
        ASSERT_EQ(host.CreateComponent(&page.classId, 1, &made, nullptr, nullptr), S_OK);
        ASSERT_NE(made, nullptr);
        // The new widget has no parent yet, so the test owns it; this also frees it when an
        // assertion below returns early.
        std::unique_ptr<QWidget> owner(made);

        auto* heading = made->findChild<QLabel*>(QStringLiteral("pageHeading"));
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text(), QLatin1String(page.heading));
        if (page.isList) {
            auto* list = made->findChild<QTreeWidget*>();
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->topLevelItemCount(), page.rows);
        } else {
            auto* table = made->findChild<QTableWidget*>();
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->rowCount(), page.rows);
            EXPECT_GE(table->columnCount(), 3);
        }
    }
}

// A class that is none of the patch editor's pages.
const Guid otherClass(0x27CE54AF, 0x193B, 0x40FD, 0xBD, 0xE0, 0xEC, 0x7B, 0x14, 0x9F, 0x59, 0x07);

// Gives a readable text instead of null when the label is missing, so the comparison fails with a
// message rather than a crash.
QString standInText(const QWidget* content)
{
    auto* text = content->findChild<QLabel*>(QStringLiteral("standInPlace"));
    return text ? text->text() : QStringLiteral("(no stand-in text)");
}

struct Placeholder {
    const char* name;
    const char* place;
};

// The stand-in names the class at once and, once embedded, the page: by number and the kinds of
// the module's catalogue that open it when the placeholder is named by the window's convention,
// by its name otherwise.
TEST(PatchHostComponents, AnyOtherClassGetsAStandInNamingTheClassAndThePage)
{
    ASSERT_NE(LoadedModule::instance().factory(), nullptr) << LoadedModule::instance().error();
    AddOnSession session;
    ASSERT_TRUE(session.start(LoadedModule::instance().factory()));
    const Placeholder placeholders[] = {
        {"page2", "Shown in: page 2 (kind 3, Input Insert Patch)."},
        {"page9", "Shown in: page 9."},
        {"pageTwo", "Shown in: the page \"pageTwo\"."},
        {"", "Shown in: an unnamed page."},
    };
    for (const Placeholder& placeholder : placeholders) {
        SCOPED_TRACE(placeholder.name);
        // The catalogue lets the host add kind and title to a page number: page2 becomes kind 3,
        // while page9 has no kind and stays a bare number.
        ComponentHost host(&session.catalogue());
        QWidget* made = nullptr;
        // otherClass differs from the patch list's id in its last byte alone, so a lookup that
        // compared only part of the id would give a list here.
        ASSERT_EQ(host.CreateComponent(&otherClass, 1, &made, nullptr, nullptr), S_OK);
        ASSERT_NE(made, nullptr);
        std::unique_ptr<QWidget> owner(made);
        auto* heading = made->findChild<QLabel*>(QStringLiteral("pageHeading"));
        ASSERT_NE(heading, nullptr);
        EXPECT_EQ(heading->text(),
                  QStringLiteral("PAGE CLASS {27CE54AF-193B-40FD-BDE0-EC7B149F5907}"));
        EXPECT_TRUE(standInText(made).endsWith(QStringLiteral("Shown in: no page yet.")))
            << standInText(made).toStdString();

        QWidget page;
        page.setObjectName(QLatin1String(placeholder.name));
        EXPECT_EQ(host.EmbedComponent(made, &page, QPoint(), true), S_OK);
        // Embedding made the page its parent, and the page is destroyed before owner. Without the
        // release the widget would be deleted twice.
        owner.release();
        EXPECT_TRUE(standInText(made).endsWith(QLatin1String(placeholder.place)))
            << standInText(made).toStdString();
    }
}

TEST(PatchHostComponents, MissingClassOrOutputIsTheCallersMistakeNotTheHostsFailure)
{
    ComponentHost host;
    QWidget* made = nullptr;
    // Each argument is left out in turn. E_POINTER comes back without touching the failure record,
    // so patchhost does not report a caller's mistake as its own failure.
    EXPECT_EQ(host.CreateComponent(&pageClasses[0].classId, 1, nullptr, nullptr, nullptr),
              E_POINTER);
    EXPECT_EQ(host.CreateComponent(nullptr, 1, &made, nullptr, nullptr), E_POINTER);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(host.failureCount(), 0);
    EXPECT_TRUE(host.failure().isEmpty());
}

// When the host cannot make a content it answers E_FAIL, hands over nothing and keeps why, so that
// patchhost can tell its own failure from the module's.
struct FailingMaker {
    const char* name;
    // Stands in for the host's own way of making a widget, so that each kind of failure can be
    // forced.
    ComponentHost::ContentMaker make;
    const char* why;
};

TEST(PatchHostComponents, AContentTheHostCannotMakeIsItsOwnFailure)
{
    const FailingMaker makers[] = {
        {"out of memory", [](const Guid&) -> QWidget* { throw std::bad_alloc(); },
         "std::bad_alloc"},
        {"no widget", [](const Guid&) -> QWidget* { return nullptr; }, "no widget was made"},
        {"not a std::exception", [](const Guid&) -> QWidget* { throw 7; },
         "an exception that is not a std::exception"},
    };
    for (const FailingMaker& maker : makers) {
        SCOPED_TRACE(maker.name);
        ComponentHost host(nullptr, maker.make);
        QWidget* made = nullptr;
        // What the maker throws must not leave this call, even when it is no std::exception; it
        // comes back as E_FAIL.
        EXPECT_EQ(host.CreateComponent(&otherClass, 1, &made, nullptr, nullptr), E_FAIL);
        EXPECT_EQ(made, nullptr);
        // The host is new for each maker, so the count is exactly 1 and the text belongs to this
        // failure.
        EXPECT_EQ(host.failureCount(), 1);
        EXPECT_EQ(host.failure(),
                  QStringLiteral("page class {27CE54AF-193B-40FD-BDE0-EC7B149F5907}: ") +
                      QLatin1String(maker.why));
    }
}

TEST(PatchHostComponents, EmbedPutsTheContentIntoThePageAtThePosition)
{
    ComponentHost host;
    QWidget page;
    QWidget* made = nullptr;
    ASSERT_EQ(host.CreateComponent(&pageClasses[5].classId, 1, &made, nullptr, nullptr), S_OK);
    // The page is visible before the embedding. Qt does not show a child added to a visible parent
    // by itself, so the visibility checked below is the work of EmbedComponent.
    page.show();
    // Making a content is not enough: the host counts the page as filled only after the embedding.
    EXPECT_FALSE(host.showsContentIn(&page));

    // From here the page owns the widget and deletes it at the end of the test, so no separate
    // owner is needed.
    EXPECT_EQ(host.EmbedComponent(made, &page, QPoint(3, 7), true), S_OK);
    EXPECT_EQ(made->parentWidget(), &page);
    EXPECT_EQ(made->pos(), QPoint(3, 7));
    EXPECT_TRUE(made->isVisible());
    EXPECT_TRUE(host.showsContentIn(&page));
    EXPECT_EQ(host.EmbedComponent(nullptr, &page, QPoint(), true), E_POINTER);
}

} // namespace
