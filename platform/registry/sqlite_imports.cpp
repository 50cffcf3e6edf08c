// The SQLite functions the registry calls, mapped from libsqlite3 on the registry's first use
// rather than at every program's start (see kernel/lazy_library.h). A function missing here
// fails the platform library's link.
#include "kernel/lazy_library.h"

#define NEMAR_SQLITE_IMPORTS(X, library)                                                      \
    X(library, sqlite3_bind_blob64) X(library, sqlite3_bind_int64)                            \
    X(library, sqlite3_busy_timeout) X(library, sqlite3_changes)                              \
    X(library, sqlite3_clear_bindings) X(library, sqlite3_close_v2)                           \
    X(library, sqlite3_column_blob) X(library, sqlite3_column_bytes)                          \
    X(library, sqlite3_column_int) X(library, sqlite3_column_int64)                           \
    X(library, sqlite3_errcode) X(library, sqlite3_errmsg) X(library, sqlite3_exec)           \
    X(library, sqlite3_extended_result_codes) X(library, sqlite3_file_control)                \
    X(library, sqlite3_finalize) X(library, sqlite3_get_autocommit)                           \
    X(library, sqlite3_last_insert_rowid) X(library, sqlite3_open_v2)                         \
    X(library, sqlite3_prepare_v2) X(library, sqlite3_prepare_v3) X(library, sqlite3_reset)   \
    X(library, sqlite3_step) X(library, sqlite3_stricmp) X(library, sqlite3_wal_checkpoint_v2)

NEMAR_LAZY_LIBRARY(nemar_lazy_sqlite, "libsqlite3.so.0", NEMAR_SQLITE_IMPORTS);
