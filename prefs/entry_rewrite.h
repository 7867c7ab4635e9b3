// Setting one entry of the shared settings file without losing a byte another product
// wrote: an edit in place where the text allows one, else a copy of the old file beside
// it and a fresh document. Text work behind a small file layer, so that it runs the same
// on any system and against files held in memory.
#pragma once

#include "prefs/file_read.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vexo {

// The file operations a rewrite needs.
struct SettingsFileCalls {
    std::function<FileBytes(const std::filesystem::path&)> read;
    // The size of a file, or nothing when it is not there: the copy of a large file is
    // compared by its size before its bytes are read.
    std::function<std::optional<std::uintmax_t>(const std::filesystem::path&)> size;
    // Replaces the file whole, so that no reader sees it half written; on false the file
    // is as it was.
    std::function<bool(const std::filesystem::path&, const std::string&)> replace;
};

// The raw text of the first val="..." after the first name="<rawKey>" in the text: the
// plain byte search with which every product reads the zoom. Nothing when either is
// missing or the value has no closing quote.
std::optional<std::string_view> firstNamedValue(std::string_view text, std::string_view rawKey);

// The percentage the zoom's plain search reads from the text, 0 for automatic (also when
// it finds nothing).
int storedZoomPercent(std::string_view text);

// The text with the entry set by an edit that keeps every other byte: the text itself
// when every reader already finds the value there, else the value of each element of
// that key replaced where it stands, or else a setting line put before the closing tag.
// An edit counts only when it reads back, element for element, as the old entries with
// this one set, and the zoom's plain search reads what it read before (for the zoom: the
// new value). Nothing when no edit does.
std::optional<std::string> withEntry(const std::string& text, const std::string& key, const std::string& value);

// A whole document with every entry the text gives, and this one; unless this one is the
// zoom, the zoom entry is set, where the plain search would read another percentage from
// the document than from the text, to what it read from the text.
std::string freshDocument(const std::string& text, const std::string& key, const std::string& value);

// "<file>.bak": the old bytes of a file that could not be edited in place.
std::filesystem::path backupPath(const std::filesystem::path& file);

// What a rewrite did: whether the file holds the value afterwards, and whether the file, as
// it was read, could only be replaced after a copy of it (nothing when it could not be
// read, or was left as it was found), which tells a writer that waits for the file to ask
// for the copy too.
struct Rewrite {
    bool stored = false;
    std::optional<bool> copyNeeded;
    // The file was read but no longer held what the caller asked for: nothing was written.
    bool superseded = false;

    explicit operator bool() const { return stored; }
};

// Looks at the text of the file as a rewrite read it, before anything is written; false
// leaves the file as it is. A missing file reads as an empty text.
using TextCheck = std::function<bool(std::string_view text)>;

// Sets the entry in the file; the caller holds the file's lock. A missing or empty file
// becomes a fresh document; a file that withEntry can edit is edited (and not written at
// all when every reader finds the value there already); any other file is first copied
// whole to backupPath (unless the copy holds these bytes already) and then replaced by a
// fresh document, so bytes the scan cannot read are kept. A fresh document is always
// edited in place by the next rewrite, so a run of rewrites never replaces the copy it
// made; a file edited in place may still need a copy next time (its old bytes then are
// the file itself). A file that cannot be read, or a copy that cannot be made, leaves
// everything as it was, and so does a text that `stillWanted` turns down.
Rewrite rewriteEntry(const SettingsFileCalls& calls, const std::filesystem::path& file, const std::string& key,
                     const std::string& value, const TextCheck& stillWanted = nullptr);

}  // namespace vexo
