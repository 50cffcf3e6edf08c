// The GDI owners: each object or DC is given back once by its last owner, a window's DC is
// released to its window, and a selection leaves the DC with the pen, brush, font or bitmap it
// had before.
#include <nemar/gdi_owners.h>

#include <windows.h>

#include <gtest/gtest.h>

#include <utility>

namespace {

using nemar::ObjectSelection;
using nemar::UniqueBitmap;
using nemar::UniqueBrush;
using nemar::UniqueDC;
using nemar::UniqueFont;
using nemar::UniquePen;
using nemar::UniqueRegion;
using nemar::WindowDC;

HFONT NewFont() {
    LOGFONTW font{};
    font.lfHeight = 12;
    return CreateFontIndirectW(&font);
}

// The object lives while an owner (first the one it was given to, then the one it moved to)
// holds it, and is gone after.
template <class Owner>
void ExpectOwnerDeletes(typename Owner::Value object, DWORD type) {
    // The type is checked while the object is alive. Without this, a failed creation would also
    // give type 0 at the end and look like a deletion.
    ASSERT_EQ(GetObjectType(object), type);
    {
        // Locals go in reverse order, so moved is destroyed first and deletes the object. The
        // emptied owner follows and has nothing left to delete.
        Owner owner(object);
        Owner moved(std::move(owner));
        EXPECT_FALSE(owner);
        EXPECT_EQ(GetObjectType(object), type);
    }
    EXPECT_EQ(GetObjectType(object), 0u);
}

TEST(GdiOwners, EachOwnerDeletesItsObjectWhenTheLastOwnerGoes) {
    // The labels stay in force until the test ends, so a failure under a later kind lists the
    // earlier ones too; the latest label names the kind that failed. An ASSERT inside the helper
    // returns from the helper alone, so the remaining kinds still run.
    SCOPED_TRACE("pen");
    ExpectOwnerDeletes<UniquePen>(CreatePen(PS_SOLID, 1, RGB(1, 2, 3)), OBJ_PEN);
    SCOPED_TRACE("brush");
    ExpectOwnerDeletes<UniqueBrush>(CreateSolidBrush(RGB(1, 2, 3)), OBJ_BRUSH);
    SCOPED_TRACE("font");
    ExpectOwnerDeletes<UniqueFont>(NewFont(), OBJ_FONT);
    SCOPED_TRACE("bitmap");
    ExpectOwnerDeletes<UniqueBitmap>(CreateBitmap(2, 2, 1, 32, nullptr), OBJ_BITMAP);
    SCOPED_TRACE("region");
    ExpectOwnerDeletes<UniqueRegion>(CreateRectRgn(0, 0, 2, 2), OBJ_REGION);
    SCOPED_TRACE("memory DC");
    ExpectOwnerDeletes<UniqueDC>(CreateCompatibleDC(nullptr), OBJ_MEMDC);
}

TEST(GdiOwners, ASelectionPutsTheOldObjectBackWhenItGoes) {
    // The DC is declared before the objects and so is destroyed after them. They are deleted while
    // the DC still exists, which is sound because by then the selections below have been undone.
    UniqueDC dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    UniquePen pen(CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
    UniqueBrush brush(CreateSolidBrush(RGB(1, 2, 3)));
    UniqueFont font(NewFont());
    UniqueBitmap bitmap(CreateBitmap(2, 2, 1, 32, nullptr));
    struct Case {
        const char* name;
        UINT type;
        HGDIOBJ object;
    };
    const Case kCases[] = {
        {"pen", OBJ_PEN, pen.get()},
        {"brush", OBJ_BRUSH, brush.get()},
        {"font", OBJ_FONT, font.get()},
        {"bitmap", OBJ_BITMAP, bitmap.get()},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new memory DC already holds a default object of each of these kinds. That handle is
        // what the selection has to bring back.
        HGDIOBJ old = GetCurrentObject(dc.get(), c.type);
        ASSERT_NE(old, nullptr);
        {
            ObjectSelection selection(dc.get(), c.object);
            ASSERT_TRUE(selection);
            // The selection's get() gives the object that was replaced, not the one just selected.
            EXPECT_EQ(selection.get(), old);
            EXPECT_EQ(GetCurrentObject(dc.get(), c.type), c.object);
        }
        EXPECT_EQ(GetCurrentObject(dc.get(), c.type), old);
    }
}

TEST(GdiOwners, AMovedSelectionIsUndoneOnceByItsLastOwner) {
    UniqueDC dc(CreateCompatibleDC(nullptr));
    UniquePen pen(CreatePen(PS_SOLID, 1, RGB(1, 1, 1)));
    UniquePen other(CreatePen(PS_SOLID, 1, RGB(2, 2, 2)));
    HGDIOBJ old = GetCurrentObject(dc.get(), OBJ_PEN);
    {
        ObjectSelection first(dc.get(), pen.get());
        {
            // The move hands over the duty to restore: first turns false, but the pen stays
            // selected, since a move does not touch the DC.
            ObjectSelection moved(std::move(first));
            EXPECT_FALSE(first);
            EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), pen.get());
        }
        // The old pen is back as soon as moved goes, although first is still in scope.
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), old);
        // Selected by hand: the moved-from selection must leave it when it goes.
        SelectObject(dc.get(), other.get());
    }
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), other.get());
    // The test's own pen must leave the DC before the end: other is declared after dc and is
    // therefore deleted while the DC is still alive.
    SelectObject(dc.get(), old);
}

TEST(GdiOwners, AssigningASelectionUndoesTheOneItHeld) {
    UniqueDC first(CreateCompatibleDC(nullptr));
    UniqueDC second(CreateCompatibleDC(nullptr));
    UniqueBrush brush(CreateSolidBrush(RGB(1, 1, 1)));
    HGDIOBJ firstOld = GetCurrentObject(first.get(), OBJ_BRUSH);
    HGDIOBJ secondOld = GetCurrentObject(second.get(), OBJ_BRUSH);
    {
        // One brush may be selected into two DCs at once, which a bitmap may not. That lets both
        // selections share it here.
        ObjectSelection kept(first.get(), brush.get());
        ObjectSelection selection(second.get(), brush.get());
        // Assignment first undoes what kept held, so the first DC gets its old brush back at once.
        // It then takes over the second DC's selection, which ends when kept goes at the close of
        // the block.
        kept = std::move(selection);
        EXPECT_EQ(GetCurrentObject(first.get(), OBJ_BRUSH), firstOld);
        EXPECT_EQ(GetCurrentObject(second.get(), OBJ_BRUSH), brush.get());
    }
    EXPECT_EQ(GetCurrentObject(second.get(), OBJ_BRUSH), secondOld);
}

TEST(GdiOwners, AFailedSelectionRestoresNothing) {
    UniqueDC dc(CreateCompatibleDC(nullptr));
    HGDIOBJ old = GetCurrentObject(dc.get(), OBJ_PEN);
    {
        // Selecting null fails, so there is no old object to remember; the selection is false and
        // its destructor leaves the DC's pen alone.
        ObjectSelection selection(dc.get(), nullptr);
        EXPECT_FALSE(selection);
    }
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_PEN), old);
}

TEST(GdiOwners, AWindowDCIsReleasedToItsWindowOnce) {
    // A standard control's class: every process has it.
    HWND window = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 4, 4, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // The raw handle is kept outside the block so that it can be released a second time after both
    // owners are gone. The window must outlive that call, so it is destroyed last.
    HDC dc = nullptr;
    {
        WindowDC owner(window);
        ASSERT_TRUE(owner);
        dc = owner.get();
        WindowDC moved(std::move(owner));
        EXPECT_FALSE(owner);
        EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
    }
    EXPECT_EQ(ReleaseDC(window, dc), 0);  // already released
    DestroyWindow(window);
}

}  // namespace
