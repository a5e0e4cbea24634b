// The registry store, against the registry of the system it runs on (under
// Wine, Wine's registry), in a key of its own.
#include "app/window_settings.h"
#include "base/wide_text.h"
#include "winui/registry_store.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace zv::test {
namespace {

// The fixture deletes this key with everything below it, so it must never name a key that holds
// real settings.
constexpr const char* TestKey = "Software\\Halvern\\ConvertTest";

// Gives each test a registry without the test key, and removes it again afterwards.
class RegistryStoreTest : public ::testing::Test {
  protected:
    // Also removes what an aborted earlier run left behind. The result of the deletion is ignored
    // because the key is normally missing at this point.
    void SetUp() override { Remove(); }
    void TearDown() override { Remove(); }
    static void Remove() { RegDeleteTreeW(HKEY_CURRENT_USER, WidenUtf8(TestKey).c_str()); }
    // Opens the key past the store, to see or plant what the store can't. It doesn't create the
    // key, so store_.Open() has to come first, and the caller closes the handle.
    static HKEY Raw() {
        HKEY key = nullptr;
        RegOpenKeyExW(HKEY_CURRENT_USER, WidenUtf8(TestKey).c_str(), 0, KEY_ALL_ACCESS, &key);
        return key;
    }

    winui::RegistryStore store_{TestKey};
};

TEST_F(RegistryStoreTest, TextValuesWrittenAndReadBack) {
    {
        auto key = store_.Open();
        ASSERT_NE(key, nullptr);
        // Opening creates the key; a missing value reads as empty.
        EXPECT_EQ(key->ReadText("SourceFile"), "");
        // The path holds a two-byte and a three-byte UTF-8 character, so it comes back intact only
        // if the store converts to UTF-16 and back.
        key->WriteText("SourceFile", "C:\\Berichte f\xC3\xBCr 3\\\xE6\x8A\xA5.pas");
        key->WriteText("DfmAsText", "YES");
        key->WriteText("Empty", "");
    }
    // Reads through a newly opened key, so the values must come from the registry and not from the
    // first key object.
    auto key = store_.Open();
    EXPECT_EQ(key->ReadText("SourceFile"), "C:\\Berichte f\xC3\xBCr 3\\\xE6\x8A\xA5.pas");
    EXPECT_EQ(key->ReadText("DfmAsText"), "YES");
    EXPECT_EQ(key->ReadText("Empty"), "");

    // Stored as REG_SZ with its NUL, as other programs read it.
    HKEY raw = Raw();
    DWORD type = 0;
    DWORD size = 0;
    // A null data pointer asks for just the type and the size in bytes.
    ASSERT_EQ(RegQueryValueExW(raw, L"DfmAsText", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // Three letters of "YES" and the terminating NUL, two bytes each on Windows: 8 bytes.
    EXPECT_EQ(size, 4 * sizeof(wchar_t));
    RegCloseKey(raw);
}

TEST_F(RegistryStoreTest, TextEndsAtItsFirstNulAndOtherTypesAreErrors) {
    ASSERT_NE(store_.Open(), nullptr);
    HKEY raw = Raw();
    const wchar_t cut[] = L"first\0second";
    // sizeof covers the inner NUL, "second" and the final NUL, so the registry really holds text
    // beyond the first NUL.
    RegSetValueExW(raw, L"Cut", 0, REG_SZ, reinterpret_cast<const BYTE*>(cut), sizeof cut);
    const wchar_t expand[] = L"%TEMP%\\x";
    RegSetValueExW(raw, L"Expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand),
                   sizeof expand);
    const DWORD number = 7;
    RegSetValueExW(raw, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                   sizeof number);
    RegCloseKey(raw);

    auto key = store_.Open();
    EXPECT_EQ(key->ReadText("Cut"), "first");
    // The variable comes back by its name, not expanded.
    EXPECT_EQ(key->ReadText("Expand"), "%TEMP%\\x");
    try {
        key->ReadText("Number");
        // Reached only if ReadText didn't throw.
        FAIL() << "a number read as text";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Invalid data type for 'Number'");
    }
}

} // namespace
} // namespace zv::test
