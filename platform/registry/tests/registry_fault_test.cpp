// The registry under file faults: a wrapper over SQLite's file layer fails the Nth write, sync
// or truncate, once or from then on; the test raises N until no fault fires. Every run must end
// in success or an error code, and a fresh connection afterwards must find the registry whole:
// a write reported as done is there, a failed import left nothing half-done.
#include <nemar/testing/temp_device_root.h>
#include <nemar/device_env.h>
#include <nemar/device_registry.h>
#include <winerror.h>
#include <winreg.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <string>

namespace {

using nemar::testing::TempDeviceRoot;

// A VFS that forwards to the default one and fails chosen calls with SQLITE_IOERR.
class FaultVfs {
public:
    // Fails the Nth write, sync or truncate (1-based) and, when persistent, every one after.
    static void Arm(int n, bool persistent) {
        // Counts down through ShouldFail. With n = 3 two calls pass (3 to 2, 2 to 1) and the third
        // reaches 0 and fails. Zero or less means no faults.
        s_countdown = n;
        s_persistent = persistent;
        s_fired = false;
    }
    // Leaves s_fired as it was, so Fired still answers for the last armed run until the next Arm
    // clears it.
    static void Disarm() { s_countdown = 0; }
    static bool Fired() { return s_fired; }

    // Starts from a copy of the default VFS, so apart from opening files its entries stay the
    // base's own functions. Registering it as the default routes connections that name no VFS
    // through Open.
    static void Install() {
        s_base = sqlite3_vfs_find(nullptr);
        s_vfs = *s_base;
        s_vfs.zName = "nemar-fault";
        // SQLite allocates szOsFile bytes for each file it opens: room for the wrapper with the
        // base's own file object right behind it.
        s_vfs.szOsFile = static_cast<int>(sizeof(File)) + s_base->szOsFile;
        s_vfs.xOpen = Open;
        s_vfs.pNext = nullptr;
        sqlite3_vfs_register(&s_vfs, 1);
    }
    // Registering the base a second time only makes it the default again; after that the wrapper
    // can leave the list.
    static void Uninstall() {
        sqlite3_vfs_register(s_base, 1);
        sqlite3_vfs_unregister(&s_vfs);
    }

private:
    // base must stay the first member: SQLite passes a sqlite3_file* and Real casts it back to
    // File*.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };

    static sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    // One count is shared by the writes, syncs and truncates of every file opened through this
    // VFS, so N picks a call by its place in the whole sequence. When persistent, the countdown is
    // put back to 1 and the next call brings it to 0 again.
    static bool ShouldFail() {
        if (s_countdown <= 0)
            return false;
        if (--s_countdown == 0) {
            s_fired = true;
            if (s_persistent)
                s_countdown = 1;  // and every later call
            return true;
        }
        return false;
    }

    static int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* out) {
        File* wrapper = reinterpret_cast<File*>(file);
        // The real file sits directly after the wrapper in the same block, which SQLite owns, so
        // Close has nothing to free.
        wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
        // SQLite calls xClose after xOpen only if pMethods is set, so a failed open must leave it
        // null.
        wrapper->base.pMethods = nullptr;
        int rc = s_base->xOpen(s_base, name, wrapper->real, flags, out);
        if (rc == SQLITE_OK && wrapper->real->pMethods) {
            // Copying the table keeps the real iVersion, which tells SQLite which of the later
            // methods it may call. The lambdas capture nothing and look up the real file on each
            // call, so they convert to plain function pointers.
            s_methods = *wrapper->real->pMethods;
            s_methods.xClose = Close;
            // Reads go straight through and don't move the countdown; so do the locking, size and
            // shared memory calls below.
            s_methods.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
                return Real(f)->pMethods->xRead(Real(f), p, n, o);
            };
            s_methods.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
                return ShouldFail() ? SQLITE_IOERR_WRITE
                                    : Real(f)->pMethods->xWrite(Real(f), p, n, o);
            };
            s_methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                return ShouldFail() ? SQLITE_IOERR_TRUNCATE
                                    : Real(f)->pMethods->xTruncate(Real(f), size);
            };
            s_methods.xSync = [](sqlite3_file* f, int flags) {
                return ShouldFail() ? SQLITE_IOERR_FSYNC : Real(f)->pMethods->xSync(Real(f), flags);
            };
            s_methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return Real(f)->pMethods->xFileSize(Real(f), size);
            };
            s_methods.xLock = [](sqlite3_file* f, int l) {
                return Real(f)->pMethods->xLock(Real(f), l);
            };
            s_methods.xUnlock = [](sqlite3_file* f, int l) {
                return Real(f)->pMethods->xUnlock(Real(f), l);
            };
            s_methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
                return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
            };
            s_methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return Real(f)->pMethods->xFileControl(Real(f), op, arg);
            };
            s_methods.xSectorSize = [](sqlite3_file* f) {
                return Real(f)->pMethods->xSectorSize(Real(f));
            };
            s_methods.xDeviceCharacteristics = [](sqlite3_file* f) {
                return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
            };
            s_methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend,
                                   void volatile** p) {
                return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, p);
            };
            s_methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            };
            s_methods.xShmBarrier = [](sqlite3_file* f) {
                Real(f)->pMethods->xShmBarrier(Real(f));
            };
            s_methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
            };
            s_methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
                return Real(f)->pMethods->xFetch(Real(f), o, n, p);
            };
            s_methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
                return Real(f)->pMethods->xUnfetch(Real(f), o, p);
            };
            wrapper->base.pMethods = &s_methods;
        }
        return rc;
    }

    static int Close(sqlite3_file* file) {
        sqlite3_file* real = Real(file);
        return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    }

    static inline sqlite3_vfs* s_base = nullptr;
    static inline sqlite3_vfs s_vfs{};
    // Open files point at this table for as long as they are open, so it has to outlive them.
    static inline sqlite3_io_methods s_methods{};
    static inline std::atomic<int> s_countdown{0};
    static inline bool s_persistent = false;
    static inline std::atomic<bool> s_fired{false};
};

// Returns the first error as it is, so a caller can tell a missing key or value from success by
// the code alone.
DWORD ReadDword(const char16_t* path, const char16_t* name, DWORD* value) {
    HKEY key = nullptr;
    LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, 0, &key);
    if (rc != ERROR_SUCCESS)
        return static_cast<DWORD>(rc);
    DWORD size = sizeof(*value);
    rc = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return static_cast<DWORD>(rc);
}

// Creates the key if it isn't there. The result is that of setting the value, not of closing the
// key.
DWORD WriteDword(const char16_t* path, const char16_t* name, DWORD value) {
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path, 0, nullptr, 0, 0, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS)
        return static_cast<DWORD>(rc);
    rc = RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    RegCloseKey(key);
    return static_cast<DWORD>(rc);
}

TEST(RegistryFaults, EveryRunEndsWithTheRegistryWhole) {
    FaultVfs::Install();
    for (bool persistent : {false, true}) {
        bool fired = true;
        // If a clean sequence makes 12 counted calls, n = 12 fails the last one and n = 13 runs
        // through without a fault, which ends the loop after its checks.
        for (int n = 1; fired; ++n) {
            SCOPED_TRACE((persistent ? "from then on, n = " : "once, n = ") + std::to_string(n));
            ASSERT_LT(n, 500) << "faults never stopped firing";
            // A new root for each n keeps what one fault left behind out of the next run.
            TempDeviceRoot root;
            ASSERT_EQ(WriteDword(u"Base", u"v", 1), DWORD(ERROR_SUCCESS));

            // Run the sequence on a fresh connection with faults armed.
            nemar::SetDeviceEnvironment(root.Path(), "");
            // Armed only now, so the setup above uses up none of the count and the value 1 is
            // stored without faults.
            FaultVfs::Arm(n, persistent);
            DWORD import = nemar::ImportModelRegistry("K1", "en");
            // Runs even if the import failed: with a single fault this shows whether the same
            // connection can still write afterwards.
            DWORD write = WriteDword(u"Base", u"v", 2);
            DWORD flush = static_cast<DWORD>(RegFlushKey(HKEY_LOCAL_MACHINE));
            fired = FaultVfs::Fired();
            // Must come before the checks: a persistent fault would go on to fail their writes
            // too.
            FaultVfs::Disarm();
            (void)flush;  // a failed checkpoint loses nothing: the log still holds the writes

            // A fresh connection without faults finds the registry whole.
            nemar::SetDeviceEnvironment(root.Path(), "");
            DWORD value = 0;
            ASSERT_EQ(ReadDword(u"Base", u"v", &value), DWORD(ERROR_SUCCESS));
            // A write that reported an error may or may not have reached the store, so both the
            // old and the new value pass; a missing or different value does not.
            if (write == ERROR_SUCCESS)
                EXPECT_EQ(value, 2u);
            else
                EXPECT_TRUE(value == 1 || value == 2) << value;
            DWORD idProduct = 0, offType = 0;
            // The import supplies both values. Comparing the two return codes accepts both present
            // or both missing with the same error, and catches one without the other.
            DWORD hasId = ReadDword(u"Drivers\\USB\\FunctionDrivers\\Mass_Storage_Class",
                                    u"idProduct", &idProduct);
            DWORD hasOffType = ReadDword(u"Drivers\\Builtin\\Pio", u"OffType", &offType);
            EXPECT_EQ(hasId, hasOffType) << "an import is all or nothing";
            if (import == ERROR_SUCCESS) {
                EXPECT_EQ(hasId, DWORD(ERROR_SUCCESS));
                EXPECT_EQ(idProduct, 8705u);
            }
            // And it takes writes again.
            EXPECT_EQ(WriteDword(u"Base", u"v", 3), DWORD(ERROR_SUCCESS));
        }
    }
    FaultVfs::Uninstall();
}

}  // namespace
