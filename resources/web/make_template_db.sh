#!/bin/sh
# Makes cj.dll, the empty database that Velmar copies into every grade's
# query site as "#cj.asa" and then fills with the tables cj and cj2. It must
# hold neither of those tables; it holds none at all. The file is kept in the
# tree; run this only to make it again (needs the sqlite3 command).
set -eu
cd "$(dirname "$0")"
rm -f cj.dll
# Writing the header fields makes a real one-page database file instead of
# an empty file; the application id ("VLMR") tells it apart from others.
sqlite3 cj.dll "PRAGMA application_id = 1447841106; PRAGMA user_version = 1;"
sqlite3 cj.dll "SELECT count(*) FROM sqlite_master WHERE name IN ('cj', 'cj2');" | grep -qx 0
