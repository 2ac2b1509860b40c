#pragma once
// libarchive, loaded when the first archive is read: a run on a WAD file pays nothing for it
// and for the libraries it stands on.

#include <archive.h>
#include <archive_entry.h>
#include <string>

struct LibarchiveCalls {
    decltype(&archive_read_new) readNew;
    decltype(&archive_read_free) readFree;
    decltype(&archive_read_support_format_zip_seekable) supportZipSeekable;
    decltype(&archive_read_support_format_zip_streamable) supportZipStreamable;
    decltype(&archive_read_support_format_7zip) support7zip;
    decltype(&archive_read_open_fd) openFd;
    decltype(&archive_read_next_header) nextHeader;
    decltype(&archive_read_data) readData;
    decltype(&archive_read_data_skip) dataSkip;
    decltype(&archive_error_string) errorString;
    decltype(&archive_entry_pathname) pathname;
    decltype(&archive_entry_pathname_utf8) pathnameUtf8;
    decltype(&archive_entry_filetype) filetype;
    decltype(&archive_entry_is_encrypted) isEncrypted;
    decltype(&archive_entry_size_is_set) sizeIsSet;
    decltype(&archive_entry_size) size;
};

// The library's calls, loaded on the first call and kept; nullptr, with the loader's words, when
// it will not load (tried once).
const LibarchiveCalls* libarchiveCalls(std::string& words);
